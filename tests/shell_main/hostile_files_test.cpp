// The main window over a show whose files are hostile or damaged: a score archive beyond what a
// printed score can be, named pipes in the place of files, and user settings that cannot be read.
// Each time the show opens and plays, and what could not be used is left out.

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_engine.h"

namespace vesk::shell_test {
namespace {

using ArchiveWriter = std::unique_ptr<archive, decltype(&archive_write_free)>;
using Entry = std::unique_ptr<archive_entry, decltype(&archive_entry_free)>;

void Check(archive* writer, int status)
{
    if (status != ARCHIVE_OK)
        throw std::runtime_error(std::string("archive writer: ") + archive_error_string(writer));
}

// A named pipe, or a file's bytes.
std::string FileState(const std::string& path)
{
    if (std::filesystem::is_fifo(path))
        return "a named pipe";
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Writes an archive to the file, entry by entry.
class ArchiveFile {
public:
    ArchiveFile(const std::string& path, bool gzip)
        : writer_(archive_write_new(), &archive_write_free)
    {
        Check(writer_.get(), archive_write_set_format_pax(writer_.get()));
        if (gzip)
            Check(writer_.get(), archive_write_add_filter_gzip(writer_.get()));
        Check(writer_.get(), archive_write_open_filename(writer_.get(), path.c_str()));
    }

    ~ArchiveFile() { archive_write_close(writer_.get()); }

    // An entry of the size whose data, written by `write`, fills only the given leading part when
    // the entry is sparse.
    void Add(const std::string& name, std::int64_t size, std::int64_t sparseData = -1,
             const std::function<void(archive*)>& write = {})
    {
        Entry entry(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), size);
        if (sparseData >= 0)
            archive_entry_sparse_add_entry(entry.get(), 0, sparseData);
        Check(writer_.get(), archive_write_header(writer_.get(), entry.get()));
        if (write)
            write(writer_.get());
    }

private:
    ArchiveWriter writer_;
};

void WriteZeros(archive* writer, std::int64_t size)
{
    const std::vector<char> zeros(1 << 20, '\0');
    for (std::int64_t left = size; left > 0;) {
        const auto chunk = static_cast<size_t>(std::min<std::int64_t>(left, zeros.size()));
        if (archive_write_data(writer, zeros.data(), chunk) != static_cast<la_ssize_t>(chunk))
            throw std::runtime_error("archive writer: short write");
        left -= static_cast<std::int64_t>(chunk);
    }
}

// The warnings written while it lives, from any thread; passed on to the handler before it.
class Warnings {
public:
    Warnings()
    {
        {
            const std::lock_guard lock(mutex_);
            messages_.clear();
        }
        previous_ = qInstallMessageHandler(&Warnings::Collect);
    }
    ~Warnings() { qInstallMessageHandler(previous_); }

    bool Contains(const QString& text) const
    {
        const std::lock_guard lock(mutex_);
        for (const QString& message : messages_)
            if (message.contains(text))
                return true;
        return false;
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg) {
            const std::lock_guard lock(mutex_);
            messages_.push_back(message);
        }
        previous_(type, context, message);
    }

    static inline std::mutex mutex_;
    static inline std::vector<QString> messages_;
    static inline QtMessageHandler previous_ = nullptr;
};

ProductConstants Quiet()
{
    ProductConstants constants = qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    return constants;
}

class HostileFilesTest : public ::testing::Test {
protected:
    HostileFilesTest()
        : factory_(Quiet())
    {
    }

    ~HostileFilesTest() override { Close(); }

    // The show folder, written before the window opens so that a test can spoil its files.
    const std::string& MakeShow(const fixtures::ShowBuilder& builder = TwoSongShow())
    {
        show_ = std::make_unique<ShowFolder>(builder);
        return show_->Path();
    }

    void Open()
    {
        controller_ = std::make_unique<qt::MusicalMainController>(engine_.Get(), &factory_,
                                                                  QString::fromStdString(show_->Path()));
    }

    void Close()
    {
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(controller_->GetQmlObject()); }

    QString ScoreCaption() const
    {
        auto* score = qvariant_cast<QObject*>(Window()->property("scoreControl"));
        return score->findChild<QObject*>(QStringLiteral("pageCaption"))->property("text").toString();
    }

    // The window is up and the show plays from it.
    void ExpectTheShowOpensAndPlays()
    {
        ASSERT_NE(Window(), nullptr);
        EXPECT_TRUE(Window()->isVisible());
        QMetaObject::invokeMethod(Window(), "play");
        EXPECT_TRUE(controller_->GetPlayer()->GetIsPlaying());
    }

    std::string UserSettingsPath() const
    {
        return QDir(factory_.GetPlayerFolder()).filePath("general_settings.vesk").toStdString();
    }

    WindowEngine engine_;
    // The product, with its mixer: a changed click volume saves the user settings.
    MixerCountingFactory factory_;
    std::unique_ptr<ShowFolder> show_;
    std::unique_ptr<qt::MusicalMainController> controller_;
};

struct HostileScoreCase {
    const char* name;
    // Writes the score archive at the path.
    std::function<void(const std::string&)> write;
    // What the warning log says of it.
    QString warning;
};

TEST_F(HostileFilesTest, AHostileScoreArchiveOpensTheShowWithNoScore)
{
    const HostileScoreCase cases[] = {
        {"a 10 GB page, sparse",
         [](const std::string& path) {
             ArchiveFile(path, false).Add("page_01.png", std::int64_t{10} << 30, 512, [](archive* writer) {
                 WriteZeros(writer, 512);
             });
             ASSERT_LT(std::filesystem::file_size(path), 64u << 10);
         },
         QStringLiteral("Score page page_01.png is more than 67108864 bytes.")},
        {"a compressed page larger than a page can be",
         [](const std::string& path) {
             ArchiveFile(path, true).Add("page_01.png", std::int64_t{80} << 20, -1, [](archive* writer) {
                 WriteZeros(writer, std::int64_t{80} << 20);
             });
             ASSERT_LT(std::filesystem::file_size(path), 1u << 20);
         },
         QStringLiteral("Score page page_01.png is more than 67108864 bytes.")},
        {"more pages than a score can have",
         [](const std::string& path) {
             ArchiveFile score(path, true);
             for (int page = 1; page <= 5001; ++page)
                 score.Add("page_" + std::to_string(page) + ".png", 1, -1,
                           [](archive* writer) { archive_write_data(writer, "x", 1); });
         },
         QStringLiteral("The score has more than 5000 pages.")},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         QStringLiteral("not a regular file")},
    };
    for (const HostileScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fixtures::ShowBuilder builder = TwoSongShow();
        c.write((std::filesystem::path(MakeShow(builder)) / builder.ScoreFileName()).string());
        const Warnings warnings;
        Open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return warnings.Contains(c.warning); }, 20000));
        QCoreApplication::processEvents();
        EXPECT_EQ(ScoreCaption(), QStringLiteral("No Score"));
        ExpectTheShowOpensAndPlays();
        Close();
    }
}

// Named pipes in the place of files the window reads are never opened, so nothing waits for a
// writer; a stored value that cannot be read gives its default.
TEST_F(HostileFilesTest, FilesThatCannotBeUsedAreLeftOutAndSaidOnce)
{
    struct Case {
        const char* name;
        // Spoils a file of the show folder or the settings folder.
        std::function<void(const std::string& showFolder)> spoil;
        std::string said;
        bool albumArtShown;
        // The user settings file is refused: a changed setting never replaces it.
        bool settingsRefused;
    };
    const std::string userSettings = UserSettingsPath();
    const Case cases[] = {
        {"album art that is a pipe",
         [](const std::string& folder) {
             ASSERT_EQ(::mkfifo((folder + "/AlbumArtwork.jpg").c_str(), 0600), 0);
         },
         "The album art is not shown.", false, false},
        {"user settings that are a pipe",
         [&](const std::string&) { ASSERT_EQ(::mkfifo(userSettings.c_str(), 0600), 0); },
         userSettings + ": not a regular file; the default settings are used and not saved", true, true},
        {"user settings larger than 1 MB",
         [&](const std::string&) {
             std::ofstream file(userSettings);
             file << "[General]\ndefaultVolume=0.5\n[Padding]\nfill=";
             file << std::string(static_cast<std::size_t>((1 << 20) - file.tellp() + 1), 'x');
         },
         userSettings +
             ": its 1048577 bytes are more than the 1048576 allowed; the default settings are used "
             "and not saved",
         true, true},
        {"a stored volume that is not a number",
         [&](const std::string&) {
             QSettings(QString::fromStdString(userSettings), QSettings::IniFormat)
                 .setValue("defaultVolume", "abc");
         },
         userSettings + ": \"defaultVolume\" = \"abc\" is not a number; 1 is used instead", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::ShowBuilder builder = TwoSongShow();
        if (c.albumArtShown)
            builder.AlbumArtwork(SmallJpeg());
        const std::string folder = MakeShow(builder);
        c.spoil(folder);
        const int mixersBefore = factory_.made;
        testing::internal::CaptureStderr();
        Open();
        const std::string said = testing::internal::GetCapturedStderr();
        const std::size_t at = said.find(c.said);
        EXPECT_NE(at, std::string::npos) << said;
        EXPECT_EQ(said.find(c.said, at + 1), std::string::npos) << "said twice: " << said;
        EXPECT_EQ(Window()->property("showAlbumArtImage").toBool(), c.albumArtShown);
        EXPECT_DOUBLE_EQ(controller_->GetPlayer()->GetVolume(), 1.0);
        ExpectTheShowOpensAndPlays();
        const std::string settingsBefore = FileState(userSettings);
        ASSERT_TRUE(QTest::qWaitFor([&] { return factory_.made > mixersBefore; }, 5000));
        QObject* mixer = Window()->findChild<QObject*>(QStringLiteral("mixer"));
        ASSERT_TRUE(QMetaObject::invokeMethod(mixer, "clickVolumeSet", Q_ARG(double, -10.0)));
        Close();
        // Compared whole, not printed: the file may be large.
        const bool kept = FileState(userSettings) == settingsBefore;
        EXPECT_EQ(kept, c.settingsRefused)
            << (kept ? "the click volume is not saved" : "the refused file is saved over");
        std::filesystem::remove(userSettings);
    }
}

} // namespace
} // namespace vesk::shell_test
