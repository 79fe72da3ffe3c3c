/*
 * Tests how OscSettings is saved to and loaded from a small JSON file, using real files in a
 * temporary folder. Saving must produce exact bytes, create missing folders and leave the old file
 * intact when a write fails. Loading must turn OSC off for a damaged file while keeping the port
 * already held, and explain each problem on standard error. A missing file is treated differently:
 * it gives a Qt warning and changes nothing.
 */
#include "OscTestSupport.h"

#include "platform_testing/file_size_limit.h"
#include "vesk_osc/OscSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace vesk::osc {
namespace {

// googletest builds a new fixture for each test, so each one starts with an empty folder, which
// QTemporaryDir removes again afterwards.
class OscSettingsTest : public testing::Test {
protected:
    std::string PathOf(const char* name) const { return dir.filePath(name).toStdString(); }

    // Returns void because ASSERT_TRUE needs that; a failed open ends only this helper, not the
    // calling test. The data is flushed when the QFile goes out of scope, so it can be read as
    // soon as the call returns.
    void Write(const std::string& path, const QByteArray& contents) const
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // A file that cannot be opened reads as empty, the same as an empty file.
    QByteArray Read(const std::string& path) const
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(OscSettingsTest, WritesTheIndentedDocumentAndReadsItBack)
{
    const std::string path = PathOf(OscSettings::FileName);
    ASSERT_TRUE(OscSettings().Save(path));
    // Comparing the whole text pins the indentation, the order of the keys, the default port and
    // the final newline.
    EXPECT_EQ(Read(path),
              "{\n    \"oscEnabled\": true,\n    \"oscListenPort\": 55037,\n    \"version\": \"1.0\"\n}\n");

    // Both values differ from the defaults, so a Load() that did nothing would be noticed.
    ASSERT_TRUE(OscSettings(false, 9000).Save(path));
    OscSettings loaded;
    loaded.Load(path);
    EXPECT_FALSE(loaded.oscEnabled);
    EXPECT_EQ(loaded.oscListenPort, 9000);

    // The number is kept as given; the server refuses it when it starts.
    ASSERT_TRUE(OscSettings(true, 70000).Save(path));
    loaded.Load(path);
    EXPECT_EQ(loaded.oscListenPort, 70000);
}

// A file that cannot be read, another version or a value of the wrong type never switches OSC
// on: each thing ignored is said in one line on standard error, and the port held stays.
TEST_F(OscSettingsTest, LoadsVersionOneFilesAndLeavesOscOffForADamagedOne)
{
    // A key that is absent is not damage: a file with only the version loads silently as false and
    // port 0. A key with the wrong type is, and it also discards the other key, so a string as the
    // port turns OSC off even though the file says true. Two bad keys give two lines, in the order
    // listed. 1e20 is a whole number but far outside an int, and is refused with the same words as
    // 8000.5.
    const struct {
        QByteArray contents;
        bool enabled;
        int port;
        std::vector<std::string> said;
    } cases[] = {
        {R"({"version":"1.0","oscEnabled":false,"oscListenPort":9001})", false, 9001, {}},
        {R"({"version":"1.0","oscEnabled":true,"oscListenPort":70000})", true, 70000, {}},
        {R"({"version":"1.0"})", false, 0, {}},
        {R"({"version":"1.0","oscEnabled":true,"oscListenPort":"55037"})",
         false,
         1234,
         {R"("oscListenPort" is "55037", not a whole number)"}},
        {R"({"version":"1.0","oscEnabled":true,"oscListenPort":1e20})",
         false,
         1234,
         {R"("oscListenPort" is 1e+20, not a whole number)"}},
        {R"({"version":"1.0","oscEnabled":1,"oscListenPort":8000.5})",
         false,
         1234,
         {R"("oscEnabled" is 1, not true or false)", R"("oscListenPort" is 8000.5, not a whole number)"}},
        {R"({"version":"1.1","oscEnabled":true,"oscListenPort":9001})",
         false,
         1234,
         {R"("version" is "1.1", not "1.0")"}},
        {R"({"version":1.0,"oscEnabled":true,"oscListenPort":9001})",
         false,
         1234,
         {R"("version" is 1, not "1.0")"}},
        {R"({"oscEnabled":true,"oscListenPort":9001})", false, 1234, {R"("version" is missing, not "1.0")"}},
        {R"(["1.0"])", false, 1234, {"not a JSON object"}},
        {R"({"version":"1.0","oscEnabled":true)", false, 1234, {"not JSON (illegal value)"}},
        {"", false, 1234, {"not JSON (illegal value)"}},
        {QByteArray("\x00\xff\xfe{\x01", 5), false, 1234, {"not JSON (illegal value)"}},
    };
    const std::string path = PathOf(OscSettings::FileName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents.toStdString());
        Write(path, c.contents);
        // Starts enabled and with a port that no file in the table contains, so it shows whether
        // Load() switched OSC off and whether it left the port alone.
        OscSettings settings(true, 1234);
        testing::internal::CaptureStderr();
        settings.Load(path);
        // Builds one line per problem, such as the path followed by: "version" is missing, not
        // "1.0"; OSC stays off. With nothing to say the expected output is empty, so stray
        // messages fail the test too.
        std::string expected;
        for (const std::string& what : c.said)
            expected += path + ": " + what + "; OSC stays off\n";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
        EXPECT_EQ(settings.oscEnabled, c.enabled);
        EXPECT_EQ(settings.oscListenPort, c.port);
    }
}

// A pipe is never opened, so nothing waits for a writer.
TEST_F(OscSettingsTest, AFileThatIsNoRegularFileLeavesOscOff)
{
    const std::string pipe = PathOf("pipe.vesk");
    // The mode lets the owner read and write, so the refusal comes from the kind of file and not
    // from its permissions.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The second path is the temporary folder itself, which must be refused with the same message
    // as the pipe.
    for (const std::string& path : {pipe, dir.path().toStdString()}) {
        SCOPED_TRACE(path);
        OscSettings settings(true, 1234);
        testing::internal::CaptureStderr();
        settings.Load(path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), path + ": not a regular file; OSC stays off\n");
        EXPECT_FALSE(settings.oscEnabled);
        EXPECT_EQ(settings.oscListenPort, 1234);
    }
}

TEST_F(OscSettingsTest, MissingFileWarnsAndKeepsTheValues)
{
    // Static because a Qt message handler is a plain function pointer: the lambda cannot capture
    // anything, but it can reach a static variable.
    static QString warning;
    const auto previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warning = text;
        });
    OscSettings settings(false, 4321);
    settings.Load(PathOf("absent.vesk"));
    // Puts the earlier handler back before the checks, so later messages in the process are not
    // swallowed.
    qInstallMessageHandler(previous);

    EXPECT_EQ(warning, "Failed to open osc settings file.");
    EXPECT_FALSE(settings.oscEnabled);
    EXPECT_EQ(settings.oscListenPort, 4321);
}

TEST_F(OscSettingsTest, RecreatesADeletedSettingsFolder)
{
    const QString folder = dir.filePath("settings/nested");
    const std::string path = OscSettings::PathIn(folder.toStdString());
    EXPECT_EQ(path, QDir(folder).filePath("osc_settings.vesk").toStdString());
    // Removes both folder levels after the path was computed, so Save() has to create them again
    // itself.
    ASSERT_TRUE(QDir(dir.filePath("settings")).removeRecursively());

    ASSERT_TRUE(OscSettings(false, 9000).Save(path));
    OscSettings loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.oscListenPort, 9000);
}

TEST_F(OscSettingsTest, ReportsAFailedSave)
{
    // A regular file stands where the parent folder would have to be, so creating the path fails
    // before anything is written.
    const std::string blocker = PathOf("blocker");
    Write(blocker, "not a folder");
    testing::internal::CaptureStderr();
    const bool saved = OscSettings().Save(blocker + "/osc_settings.vesk");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to create path for saving osc settings.\n");
    EXPECT_FALSE(saved);

    // A path that is a folder cannot be replaced; nothing inside it is touched.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(OscSettings().Save(PathOf("taken")));
    EXPECT_TRUE(QDir(dir.filePath("taken")).isEmpty());

    // A write that comes up short keeps the previous file.
    const std::string path = PathOf("osc_settings.vesk");
    ASSERT_TRUE(OscSettings(false, 9000).Save(path));
    const QByteArray previous = Read(path);
    {
        // The limit is exactly the size of the existing file. Port 90000 has one digit more than
        // 9000, so the new document is one byte too long and its last byte cannot be written. The
        // block ends the limit's lifetime before the file is read again.
        fixtures::FileSizeLimit limit(static_cast<rlim_t>(previous.size()));
        EXPECT_FALSE(OscSettings(false, 90000).Save(path));
    }
    EXPECT_EQ(Read(path), previous);
}

TEST(OscSettingsMetaType, IsRegisteredUnderItsSignalName)
{
    // Has to come before the lookup, as fromName() finds only names that are already registered.
    // The name leaves out the outer namespace, and the ids must match so that both spellings mean
    // one type.
    OscSettings::RegisterMetaType();
    const QMetaType type = QMetaType::fromName("osc::OscSettings");
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type.id(), QMetaType::fromType<OscSettings>().id());
}

} // namespace
} // namespace vesk::osc
