/*
 * Loads .logdata text files through CreateChangeLog, which reads a path and makes the result the
 * active change log. Each test begins with the sample log active, puts files in a temporary
 * folder, loads them and then looks at the active log: a refused file must leave the sample in
 * place, an accepted one must take its place. The active log is shared by the whole process and is
 * reached through scoped accessors, ActiveChangeLogShared for reading and ActiveChangeLogExclusive
 * where the log is saved again. The fixture therefore sets it before a test and clears it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include <sys/stat.h>

#include "logdata_fixture.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/logdata_format.h"

namespace {

using changelog_test::ReadTextFile;
using changelog_test::SampleChangeLog;
using changelog_test::WriteTextFile;
using vesk::fixtures::TempFolder;

class LogdataFileTest : public ::testing::Test {
protected:
    // A known log has to be active before the load, because otherwise a refused file that cleared
    // or replaced the active log would go unnoticed.
    void SetUp() override
    {
        auto active = std::make_unique<CL::ChangeLog>(SampleChangeLog());
        SetActiveChangeLogForTesting(std::move(active));
    }
    void TearDown() override { SetActiveChangeLogForTesting(nullptr); }

    // Compares by value with a newly built sample, so SampleChangeLog must give equal logs on
    // every call. The accessor ends with this function, so it is no longer held when the next file
    // is loaded.
    bool ActiveIsTheSample() const
    {
        ActiveChangeLogShared shared;
        return shared.Get() == SampleChangeLog();
    }

    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by another.
    TempFolder folder_;
};

const std::string kEvent = R"({ "code": 66, "start": 0, "end": 10 })";

// Wraps one event in an otherwise acceptable format 1 log, so that a refusal comes from the event.
// The text goes in verbatim, which lets a case pass something that is no object, such as 5.
std::string WithEvent(const std::string& event)
{
    return R"({ "format": 1, "version": [1, 0], "songs": { "1": { "events": [ )" + event + " ] } } }";
}

TEST_F(LogdataFileTest, BadFilesAreRefusedByNameAndTheActiveLogStays)
{
    const std::string valid = WithEvent(kEvent);
    // The text is a std::string because some cases hold NUL bytes, which would end a C string
    // early. The reason is a part of the message to look for; it is empty where the wording is
    // left open.
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Numeric cases sit just past a limit: 65536 is one more than a 16-bit version part holds,
    // 4294967296 one more than a 32-bit tick and 2147483648 one more than a signed 32-bit int.
    // Code 322 is 66 + 256, so cutting it to eight bits before the check would turn it into the
    // valid code of a cut. The cases with text after the root start from a complete log, so a
    // reader that stopped at the closing brace, or at the NUL, would wrongly accept them.
    const Case cases[] = {
        {"empty", "", ""},
        {"truncated", valid.substr(0, valid.size() / 2), ""},
        {"not an object", "[1, 2]", "object"},
        {"no format", R"({ "version": [1, 0] })", "format"},
        {"format text", R"({ "format": "1", "version": [1, 0] })", "format"},
        {"format zero", R"({ "format": 0, "version": [1, 0] })", "format"},
        {"no version", R"({ "format": 1 })", "version"},
        {"short version", R"({ "format": 1, "version": [1] })", "version"},
        {"version too big", R"({ "format": 1, "version": [65536, 0] })", "version[0]"},
        {"negative minor", R"({ "format": 1, "version": [1, -1] })", "version[1]"},
        {"show name number", R"({ "format": 1, "version": [1, 0], "show_name": 5 })", "show_name"},
        {"songs array", R"({ "format": 1, "version": [1, 0], "songs": [] })", "songs"},
        {"song twice", R"({ "format": 1, "version": [1, 0], "songs": { "1": {}, "1": {} } })", "songs.1"},
        {"attacca 3", R"({ "format": 1, "version": [1, 0], "songs": { "1": { "attacca": 3 } } })", "attacca"},
        {"unknown code", WithEvent(R"({ "code": 70, "start": 0 })"), "code"},
        {"code too big", WithEvent(R"({ "code": 322, "start": 0 })"), "code"},
        {"start missing", WithEvent(R"({ "code": 69 })"), "start"},
        {"end missing", WithEvent(R"({ "code": 66, "start": 0 })"), "end"},
        {"tick too big", WithEvent(R"({ "code": 66, "start": 0, "end": 4294967296 })"), "end"},
        {"huge tick", WithEvent(R"({ "code": 69, "start": 1e300 })"), "start"},
        {"negative tick", WithEvent(R"({ "code": 69, "start": -1 })"), "start"},
        {"int too big", WithEvent(R"({ "code": 64, "start": 0, "end": 9, "int": 2147483648 })"), "int"},
        {"float text", WithEvent(R"({ "code": 68, "start": 0, "end": 9, "float": "fast" })"), "float"},
        {"id number", WithEvent(R"({ "code": 69, "start": 0, "id": 7 })"), "id"},
        {"event not object", WithEvent("5"), "events[0]"},
        {"port too big", R"({ "format": 1, "version": [1, 0], "networks": [ { "port": 70000 } ] })", "port"},
        {"protocol 2", R"({ "format": 1, "version": [1, 0], "networks": [ { "protocol": 2 } ] })",
         "protocol"},
        {"output path twice",
         R"({ "format": 1, "version": [1, 0], "output_paths": [ { "id": "a" }, { "id": "a" } ] })",
         "output_paths[1]"},
        {"not utf-8", "{ \"format\": 1, \"version\": [1, 0], \"show_name\": \"\xc3\x28\" }", ""},
        {"huge exponent", WithEvent(R"({ "code": 68, "start": 0, "end": 9, "float": 1e400 })"), "too big"},
        {"long fraction", "0." + std::string(500, '0'), "object"},
        {"underflow", WithEvent(R"({ "code": 68, "start": 0, "end": 9, "float": 1e-999 })"), "out of range"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), ""},
        {"lone low surrogate", R"({ "format": 1, "version": [1, 0], "show_name": "\udc00" })", "surrogate"},
        {"lone high surrogate", R"({ "format": 1, "version": [1, 0], "show_name": "\ud800x" })", "surrogate"},
        {"surrogates reversed", R"({ "format": 1, "version": [1, 0], "customer_name": "\udc00\ud800" })",
         "surrogate"},
        {"surrogate in a song number", R"({ "format": 1, "version": [1, 0], "songs": { "1\udfff": {} } })",
         "surrogate"},
        {"surrogate in an event", WithEvent(R"({ "code": 83, "start": 0, "osc_message": "/go\udc00" })"),
         "surrogate"},
        {"NUL then content after the root", valid + std::string(1, '\0') + "{ \"x\": 1 }",
         "followed by other values"},
        {"NUL after the root", valid + std::string(1, '\0'), "followed by other values"},
        {"value after the root", valid + " 7", "followed by other values"},
    };
    for (const Case& c : cases) {
        const std::string path = (folder_ / std::string(c.name) + "-1.0.logdata");
        WriteTextFile(path, c.text);
        try {
            CreateChangeLog(path);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const CL::ChangeLogVersionError& e) {
            // The version error is caught ahead of runtime_error, so a damaged file that is
            // reported as merely too new fails the test instead of passing as an ordinary refusal.
            ADD_FAILURE() << c.name << " refused as a newer format: " << e.what();
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << c.name << ": " << what;
            // An empty reason is found at position 0 of any message, so those cases check the path
            // alone.
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
        // Checked after every case, not once at the end, so the failure names the file that
        // disturbed the active log. The file itself must also keep its exact bytes.
        EXPECT_TRUE(ActiveIsTheSample()) << c.name;
        EXPECT_EQ(ReadTextFile(path), c.text) << c.name;
    }
}

TEST_F(LogdataFileTest, EscapedSurrogatePairsLoadAndSaveAgain)
{
    const std::string path = (folder_ / "Pair-1.0.logdata");
    WriteTextFile(path,
                  R"({ "format": 1, "version": [1, 0], "show_name": "Song \ud83c\udfb5 \u00e9\u0000" })");
    CreateChangeLog(path);
    ActiveChangeLogExclusive exclusive;
    EXPECT_EQ(exclusive.Get().GetShowName(), std::string("Song \xf0\x9f\x8e\xb5 \xc3\xa9\0", 13));
    // Save takes a folder and gives back the path of the file it wrote. The copy is read with the
    // ChangeLog constructor, which leaves the active log alone while the exclusive accessor is
    // still held.
    TempFolder other;
    EXPECT_TRUE(CL::ChangeLog(exclusive.Get().Save(other.Path())) == exclusive.Get());
}

TEST_F(LogdataFileTest, UnreadableFilesAreRefusedByNameWithoutWaiting)
{
    const std::string pipe = (folder_ / "pipe-1.0.logdata");
    // Opening a pipe for reading blocks until a writer appears, and none ever does here. The
    // loader must look at the kind of file before a blocking open, or this test hangs.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = (folder_ / "folder-1.0.logdata");
    std::filesystem::create_directory(folder);
    const std::string huge = (folder_ / "huge-1.0.logdata");
    WriteTextFile(huge, "");
    // One byte over the limit is the smallest size that must be refused. Resizing gives the file
    // that length without the test having to build 64 MiB of text.
    std::filesystem::resize_file(huge, CL::logdata::kMaxFileSize + 1);
    const std::pair<std::string, std::string> cases[] = {
        {(folder_ / "absent-1.0.logdata"), "No such file or directory"},
        {pipe, "not a regular file"},
        {folder, "not a regular file"},
        {huge, "its 67108865 bytes are more than the 67108864 allowed"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            CreateChangeLog(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const std::runtime_error& e) {
            // The whole message is compared, so the prefix, the path and the reason are all fixed
            // by this test.
            EXPECT_EQ(std::string(e.what()), "Unable to read change log " + path + ": " + reason);
        }
        EXPECT_TRUE(ActiveIsTheSample());
    }
}

// The library's exception must be recognised here by its own type. There is no other handler, so
// an exception of a different type leaves the test body and fails it.
TEST_F(LogdataFileTest, NewerFormatIsCaughtByTypeAcrossTheLibrary)
{
    const struct {
        // Kept as text so that 99999999999, which does not fit in 32 bits, reaches the file as
        // written and must come back unchanged in the message.
        const char* format;
        const char* text;
    } cases[] = {
        {"3", "Change log format 3 is newer than this program can read"},
        {"12", "Change log format 12 is newer than this program can read"},
        {"99999999999", "Change log format 99999999999 is newer than this program can read"},
    };
    for (const auto& c : cases) {
        const std::string path = (folder_ / "newer-1.0.logdata");
        WriteTextFile(path, std::string(R"({ "format": )") + c.format + R"(, "version": [1, 0] })");
        try {
            CreateChangeLog(path);
            ADD_FAILURE() << "format " << c.format << " was accepted";
        } catch (const CL::ChangeLogVersionError& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
        EXPECT_TRUE(ActiveIsTheSample());
    }
}

// A format 2 file is accepted but marks its log read-only, and that mark has to survive saving and
// loading again.
TEST_F(LogdataFileTest, FormatTwoLoadsReadOnlyAndStaysSo)
{
    const std::string path = (folder_ / "Old-4.0.logdata");
    const std::string text = R"({ "format": 2, "version": [4, 0], "show_name": "Old",
        "songs": { "1": { "events": [ { "code": 69, "start": 0, "text": "Top", "id": "E1" } ] } } })";
    WriteTextFile(path, text);
    CreateChangeLog(path);
    {
        // This accessor ends with the inner block, before the exclusive one is taken further down.
        ActiveChangeLogShared shared;
        EXPECT_TRUE(shared.Get().IsReadOnly());
        EXPECT_EQ(shared.Get().GetSongLog("1").GetMarkers()[0].value(), "Top");
    }
    // Loading must not convert the older file in place.
    EXPECT_EQ(ReadTextFile(path), text);

    TempFolder other;
    ActiveChangeLogExclusive exclusive;
    // Saving a read-only log is still allowed when it goes to another folder; the copy must load
    // as read-only and equal to the active log.
    const CL::ChangeLog reloaded(exclusive.Get().Save(other.Path()));
    EXPECT_TRUE(reloaded.IsReadOnly());
    EXPECT_TRUE(reloaded == exclusive.Get());
}

TEST_F(LogdataFileTest, GoodFileReplacesTheActiveLog)
{
    CL::ChangeLog next = SampleChangeLog();
    // The sample has version 3.12. Without a different version the saved log would equal the one
    // already active, and a load that did nothing would pass.
    next.SetVersion(cmn::VESKVersion(4, 1));
    const std::string path = next.Save(folder_.Path());
    CreateChangeLog(path);
    ActiveChangeLogShared shared;
    EXPECT_EQ(shared.Get().GetVersion(), cmn::VESKVersion(4, 1));
    EXPECT_TRUE(shared.Get() == next);
}

} // namespace
