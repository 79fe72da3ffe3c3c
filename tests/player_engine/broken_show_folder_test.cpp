// Show folders a user may really hold, broken or odd, opened through the façade: each either opens
// and saves, or is refused with an error naming the file. Nothing hangs and no file changes.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "player_core_testing/show_folder_fixture.h"
#include "vesk_core/change_log.h"

namespace fs = std::filesystem;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::ShowFiles;
using vesk::fixtures::TempFolder;
using vesk::fixtures::TestInterface;
using vesk::fixtures::TwoSongShow;

namespace {

// Binary mode keeps NUL bytes and line ends as they are. A file that cannot be opened reads as an
// empty string, so one with content that the facade deleted shows up as changed.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Append(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the added bytes are written out
    // before the facade opens the file.
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

void Replace(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = ReadText(path);
    // Changes the first match. If the text is absent, find returns npos and replace throws, so a
    // case cannot go on with an unspoiled file.
    text.replace(text.find(from), from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The regular files of a folder that are small enough to compare, with their contents.
std::map<std::string, std::string> Contents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The type is asked first: opening a pipe for reading waits for a writer, which would hang
        // the test. The limit of 1 MiB leaves out the oversized show data.
        if (entry.is_regular_file() && entry.file_size() < (1u << 20))
            contents[entry.path().string()] = ReadText(entry.path().string());
    }
    return contents;
}

// A show of 40 songs, each a million bars of one beat: each song within its limit, the show not.
ShowBuilder MillionBeatSongs()
{
    // 40 songs of 1,000,000 beats make 40,000,000, twenty times the 2,000,000 the error names.
    ShowBuilder builder("Customer", "Long");
    for (int song = 1; song <= 40; ++song)
        builder.AddSong(std::to_string(song), "Song")
            .TicksPerQuarter(24)
            .Meter(0, 1, 4)
            .Tempo(0, 120)
            .Bars(1000000);
    return builder;
}

struct Case {
    const char* name;
    // Being a function, it delays building the million-beat show until its own case runs.
    std::function<ShowBuilder()> show;
    // Spoils the written folder; returns the file the error must name, or "" when the show opens.
    std::function<std::string(const ShowFiles&)> spoil;
    const char* fault;
};

} // namespace

TEST(BrokenShowFolder, EachOpensOrIsRefusedByNameAndNothingChanges)
{
    const std::vector<Case> cases = {
        {"the newest change log is a named pipe", TwoSongShow,
         [](const ShowFiles& files) {
             // Version 9.0 in the name makes this the newest log. The facade must notice the pipe
             // before opening it, since the open would block.
             const std::string pipe = files.folder + "/Show-9.0.logdata";
             ::mkfifo(pipe.c_str(), 0600);
             return pipe;
         },
         "not a regular file"},
        {"a change log escaping an unpaired surrogate", TwoSongShow,
         [](const ShowFiles& files) {
             // The doubled backslash puts the escape itself into the JSON: a low surrogate with no
             // high one before it. The song number case below has the other half, a high one with
             // nothing after it.
             Replace(files.logData, "\"show_name\":\"Show\"", "\"show_name\":\"Show \\udc00\"");
             return files.logData;
         },
         "unpaired surrogate"},
        {"a change log with content after a NUL byte", TwoSongShow,
         [](const ShowFiles& files) {
             // The NUL is built as a counted string because a literal starting with it would end
             // there and append nothing.
             Append(files.logData, std::string(1, '\0') + "{}");
             return files.logData;
         },
         "followed by other values"},
        {"show data with content after a NUL byte", TwoSongShow,
         [](const ShowFiles& files) {
             Append(files.showData, std::string(1, '\0') + "[]");
             return files.showData;
         },
         "followed by other values"},
        {"show data with a song number escaping an unpaired surrogate", TwoSongShow,
         [](const ShowFiles& files) {
             Replace(files.showData, "\"number\":\"2\"", "\"number\":\"2\\ud800\"");
             return files.showData;
         },
         "surrogate"},
        {"show data larger than the readers take", TwoSongShow,
         [](const ShowFiles& files) {
             // One byte over 256 MiB, 268,435,457 bytes in all.
             fs::resize_file(files.showData, (256u << 20) + 1);
             return files.showData;
         },
         "bytes are more than"},
        {"show data of more beats than a show may have", MillionBeatSongs,
         [](const ShowFiles& files) { return files.showData; }, "the show has more than 2000000 beats"},
        {"a show name of 240 bytes",
         [] {
             ShowBuilder builder("Customer", std::string(240, 'n'));
             builder.AddSong("1", "Opening").Meter(0, 4, 4).Tempo(0, 120).Bars(4);
             return builder;
         },
         [](const ShowFiles&) { return std::string(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder show, settings;
        const ShowFiles files = c.show().WriteTo(show.Path());
        const std::string named = c.spoil(files);
        // Taken after spoiling and before opening, so that the spoilt files are the reference.
        const auto before = Contents(show.Path());
        if (named.empty()) {
            TestInterface facade(show.Path(), settings.Path());
            const std::string version = facade.SaveChangelog(false);
            EXPECT_TRUE(CL::ChangeLog(facade.GetChangelogFilename()).GetVersion().GetAsString() == version);
        } else {
            // The runtime_error must name both the file and the fault. An exception of another
            // type would escape and fail the test.
            try {
                TestInterface facade(show.Path(), settings.Path());
                ADD_FAILURE() << "opened";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
            }
        }
        // Goes over the files that were there before, so the opening case may add a saved log but
        // may not change an existing file.
        for (const auto& [path, content] : before)
            EXPECT_EQ(ReadText(path), content) << path;
    }
}
