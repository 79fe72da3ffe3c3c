/*
 * Checks reading and writing of the JSON file that assigns a device id to each output path id.
 * Reading is tested with a table of contents that give either a map or an exact error text, so one
 * bad element refuses the file as a whole. Writing is tested byte for byte and then read back. The
 * last tests cover failed writes, permissions, symbolic links and the file's place in the show
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "output_paths/output_path_assignment_file.h"
#include "platform_testing/file_size_limit.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/directories.h"

namespace {

using vesk::fixtures::FileSizeLimit;
using vesk::fixtures::TempFolder;
using vesk::qt::ReadAssignmentFile;
using vesk::qt::WriteAssignmentFile;

void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads it. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Turns a thrown runtime_error into its text so that messages can be compared. Other exception
// types pass through and fail the test.
std::string ReadError(const std::string& path)
{
    try {
        ReadAssignmentFile(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // This text matches none of the expected messages, so a file that is read without an error
    // fails the comparison visibly.
    return "(no error)";
}

constexpr const char* kMalformed = "The output path config file is malformed.";

TEST(OutputPathAssignmentFile, ReadsTheDevicesOfEveryPathByIdOrRefusesTheWholeFile)
{
    struct Case {
        std::string content;
        CL::OutputPathMap expected;
        std::string error; // empty: the file is read
    };
    // When an id occurs twice the later element wins, here with hw:2. Unknown fields such as
    // version and name are skipped, so names stay empty. An empty hwid is valid, but a missing or
    // null one is not. An empty id also counts as present: that element fails for its hwid, and
    // the message calls it the first one because there is no id to print.
    const std::vector<Case> cases = {
        {R"({"outputpaths":[]})", {}, ""},
        {R"({"outputpaths":[{"id":"b","hwid":"hw:1"},{"id":"a","hwid":""}]})",
         {{"a", CL::OutputPath("a", "", "")}, {"b", CL::OutputPath("b", "", "hw:1")}},
         ""},
        {R"({"outputpaths":[{"id":"a","hwid":"hw:1"},{"id":"a","hwid":"hw:2"}]})",
         {{"a", CL::OutputPath("a", "", "hw:2")}},
         ""},
        {R"({"version":2,"outputpaths":[{"id":"a","hwid":"q\"\\\n","name":"x"}]})",
         {{"a", CL::OutputPath("a", "", "q\"\\\n")}},
         ""},
        {"", {}, "The output path config file has a parse error: 1 The document is empty."},
        {R"({"outputpaths":[)", {}, "The output path config file has a parse error: 3 Invalid value."},
        {R"({"paths":[]})",
         {},
         "The output path config file does not contain a field called \"outputpaths\" and "
         "cannot be read."},
        {R"({"outputpaths":[{"hwid":"hw:1"}]})",
         {},
         "The first outputpath found  does not have an id. Failing."},
        {R"({"outputpaths":[{"id":"a","hwid":"hw:1"},{"hwid":"hw:2"}]})",
         {},
         "The outputpath after the outputpath with id a  does not have an id. Failing."},
        {R"({"outputpaths":[{"id":"a","hwid":"hw:1"},{"id":"b"}]})",
         {},
         "The outputpath with id b  does not have a hwid. Failing."},
        {R"({"outputpaths":[{"id":""}]})", {}, "The first outputpath found  does not have a hwid. Failing."},
        {R"([{"id":"a","hwid":""}])", {}, kMalformed},
        {R"({"outputpaths":{"id":"a","hwid":""}})", {}, kMalformed},
        {R"({"outputpaths":["a"]})", {}, kMalformed},
        {R"({"outputpaths":[{"id":7,"hwid":""}]})", {}, kMalformed},
        {R"({"outputpaths":[{"id":"a","hwid":null}]})", {}, kMalformed},
    };
    // One file is overwritten for each case, so nothing carries over from the case before.
    TempFolder folder;
    const std::string path = folder / "outputpathdevices.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        WriteText(path, c.content);
        if (c.error.empty())
            EXPECT_EQ(ReadAssignmentFile(path), c.expected);
        else
            EXPECT_EQ(ReadError(path), c.error);
    }
}

TEST(OutputPathAssignmentFile, AMissingFileIsNamedInTheError)
{
    TempFolder folder;
    const std::string path = folder / "outputpathdevices.json";
    EXPECT_EQ(ReadError(path), "The Output path config file " + path + " does not exist.");
}

TEST(OutputPathAssignmentFile, WritesCompactlyInIdOrderWithJsonEscapesAndReadsBack)
{
    struct Case {
        CL::OutputPathMap paths;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {{}, R"({"outputpaths":[]})"},
        {{{"b7", CL::OutputPath("b7", "Stage Left", "hw:1", "Card 1")},
          {"a3", CL::OutputPath("a3", "Pit", "", "(default)")}},
         R"({"outputpaths":[{"id":"a3","hwid":""},{"id":"b7","hwid":"hw:1"}]})"},
        {{{"c", CL::OutputPath("c", "", "say \"hi\"\\\t\x01/ü")}},
         "{\"outputpaths\":[{\"id\":\"c\",\"hwid\":\"say \\\"hi\\\"\\\\\\t\\u0001/ü\"}]}"},
    };
    TempFolder folder;
    const std::string path = folder / "outputpathdevices.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_TRUE(WriteAssignmentFile(path, c.paths));
        EXPECT_EQ(ReadText(path), c.bytes);
        // What can be read back is less than what was written: id and device id survive, and the
        // two names are empty.
        CL::OutputPathMap fileView;
        for (const auto& [id, p] : c.paths)
            fileView.emplace(id, CL::OutputPath(id, "", p.GetDeviceId()));
        EXPECT_EQ(ReadAssignmentFile(path), fileView);
    }
}

TEST(OutputPathAssignmentFile, AFailedWriteIsReportedAndLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string path = folder / "outputpathdevices.json";
    const CL::OutputPathMap old = {{"a", CL::OutputPath("a", "", "hw:1")}};
    WriteAssignmentFile(path, old);
    const std::string oldBytes = ReadText(path);

    CL::OutputPathMap grown = old;
    grown.emplace("b", CL::OutputPath("b", "", "hw:2"));
    {
        // The old file is 42 bytes and the grown one would need 67, so the write runs out of room
        // part way. The block ends the limit before the file is read again.
        FileSizeLimit limit(oldBytes.size());
        EXPECT_THROW(WriteAssignmentFile(path, grown), std::runtime_error);
    }
    // Equal bytes show that the new content was not written over the old file in place before it
    // was complete.
    EXPECT_EQ(ReadText(path), oldBytes);

    try {
        // The folder does not exist and the writer does not create it.
        WriteAssignmentFile(folder / "missing/outputpathdevices.json", old);
        ADD_FAILURE() << "a file in a missing folder was written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Unable to write"), std::string::npos);
    }
}

TEST(OutputPathAssignmentFile, AReplacedFileKeepsItsPermissionsAndALinkAtItsPathIsWrittenThrough)
{
    namespace fs = std::filesystem;
    TempFolder folder;
    const CL::OutputPathMap paths = {{"a", CL::OutputPath("a", "", "hw:1")}};
    const std::string path = folder / "outputpathdevices.json";
    WriteText(path, "{}");
    // Owner-only access differs from the usual default for new files, so a writer that replaced
    // the file without copying its permissions would be noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteAssignmentFile(path, paths));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const std::string kept = folder / "kept.json";
    const std::string linked = folder / "linked.json";
    WriteText(kept, "{}");
    fs::create_symlink(kept, linked);
    ASSERT_TRUE(WriteAssignmentFile(linked, paths));
    // Replacing the path itself would turn the link into a regular file and leave kept.json with
    // its old content, so both the link and its target are checked.
    EXPECT_TRUE(fs::is_symlink(linked));
    EXPECT_EQ(ReadText(kept), ReadText(path));
}

TEST(OutputPathAssignmentFile, LivesInTheShowFolder)
{
    // directories is a global shared by the whole test program, so the old folder is put back for
    // later tests.
    const std::string saved = directories.GetShowDirectory();
    directories.SetShowDirectory("/shows/Fair");
    EXPECT_EQ(vesk::qt::AssignmentFilePath(), "/shows/Fair/outputpathdevices.json");
    directories.SetShowDirectory(saved);
}

} // namespace
