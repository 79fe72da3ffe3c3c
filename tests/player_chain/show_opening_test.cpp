// Opening a show through the product interface: songs the show data lacks, and failed opens.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chain_fixture.h"
#include "gui_update.h"
#include "kit/thread_names.h"
#include "vesk_core/directories.h"
#include "vesk_core/logdata_format.h"

using vesk::fixtures::ChainFixture;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;

namespace {

constexpr uint32_t kSongLength = 3840; // two bars of 4/4 at 480 ticks a quarter

// Songs "1" (attacca), "2" and "3", each with one note of its own at its start; without the
// second song when `withSecond` is false.
ShowBuilder ThreeSongShow(bool withSecond)
{
    ShowBuilder builder("Customer", "Missing Song Show");
    // The notes 60, 62 and 64 are different in each song, so a recorded note tells which song was
    // playing.
    builder.AddSong("1", "One").Meter(0, 4, 4).Tempo(0, 120).Bars(2).Note(0, 0, 60, 90, 240).Attacca(1);
    if (withSecond)
        builder.AddSong("2", "Two").Meter(0, 4, 4).Tempo(0, 120).Bars(2).Note(0, 0, 62, 90, 240);
    builder.AddSong("3", "Three").Meter(0, 4, 4).Tempo(0, 120).Bars(2).Note(0, 0, 64, 90, 240);
    return builder;
}

// Masks out the channel, so a note on any channel counts, and leaves out velocity 0, which means
// note-off. The messages stay in the sink; a test that needs a fresh start calls Take first.
bool SentNoteOn(sequencer::RecordingSink& sink, uint8_t note)
{
    for (const sequencer::RecordedMessage& m : sink.Messages())
        if (m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[1] == note && m.bytes[2] > 0)
            return true;
    return false;
}

// Counts lines, not occurrences: a line that holds the part twice counts once.
size_t CountLinesWith(const std::string& text, const std::string& part)
{
    size_t count = 0;
    size_t start = 0;
    while (start < text.size()) {
        // find gives npos when there is no further newline; the minimum turns that into the end of
        // the text, so a last line without a newline is counted too.
        const size_t end = std::min(text.find('\n', start), text.size());
        if (text.substr(start, end - start).find(part) != std::string::npos)
            ++count;
        start = end + 1;
    }
    return count;
}

// Every regular file of the folder by name, with its size and last write: what a rewrite or a
// removal would change.
using FileStamps = std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;
FileStamps FolderStamps(const std::string& folder)
{
    FileStamps stamps;
    // Looks at the folder itself and not into subfolders. A folder standing in place of a file is
    // not stamped.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            stamps[entry.path().filename()] = {entry.file_size(), entry.last_write_time()};
    return stamps;
}

// Passes the file's whole text through change and writes the result back over it.
void Rewrite(const std::string& path, const std::function<std::string(std::string)>& change)
{
    std::string text;
    {
        // The inner block closes the reader before the same file is truncated for writing.
        std::ifstream file(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), {});
    }
    // The temporary stream is closed at the end of this statement, so the new text is on disk when
    // the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << change(text);
}

} // namespace

TEST(ShowOpening, SongsTheShowDataLacksAreLeftOutOfTheSongOrder)
{
    TempFolder show, settings;
    // The change log knows songs 1, 2 and 3, but the show data is written from a builder without
    // song 2. This mismatch is what the test is about.
    ThreeSongShow(true).WriteLogData(show.Path());
    ThreeSongShow(false).WriteShowData(show.Path());
    auto sink = std::make_shared<sequencer::RecordingSink>();
    MidiPlayerOptions options;
    options.manualClock = true;
    options.sink = sink;

    // Only the opening is captured, so output from later playback cannot change the counts.
    testing::internal::CaptureStderr();
    vesk::Quenta2Interface product(show.Path(), settings.Path(), nullptr, options);
    const std::string warnings = testing::internal::GetCapturedStderr();
    // Exactly one line is expected: the missing songs are reported together, not once for each
    // place that comes across them.
    EXPECT_EQ(CountLinesWith(warnings, "left out of the song order"), 1u) << warnings;
    EXPECT_EQ(CountLinesWith(warnings, "songs the show data lacks (2)"), 1u) << warnings;

    // Song 1 runs on into song 3, attacca, past the song it lacks.
    EXPECT_EQ(product.GetCurrentSongNumber(), "1");
    product.Play();
    // Song 1 lasts 3840 ticks, so 240 more land inside the song that follows and past its first
    // note.
    product.GetMidiPlayer().AdvanceTicks(kSongLength + 240);
    EXPECT_EQ(product.GetCurrentSongNumber(), "3");
    EXPECT_TRUE(product.GetIsPlaying());
    EXPECT_TRUE(SentNoteOn(*sink, 60));
    EXPECT_TRUE(SentNoteOn(*sink, 64));

    // Navigation never reaches it either, and loading it by number changes nothing.
    product.PrevSong();
    EXPECT_EQ(product.GetCurrentSongNumber(), "1");
    product.NextSong();
    EXPECT_EQ(product.GetCurrentSongNumber(), "3");
    // The song that was loaded stays loaded after the exception, as the next check shows.
    EXPECT_THROW(product.LoadSong("2"), std::out_of_range);
    EXPECT_EQ(product.GetCurrentSongNumber(), "3");

    // Empties the sink, which still holds note 64 from the first pass through song 3; the check
    // below must find a new one.
    sink->Take();
    product.Play();
    product.GetMidiPlayer().AdvanceTicks(240);
    EXPECT_TRUE(SentNoteOn(*sink, 64));
}

// Rows beside the façade's table of broken folders (player_engine): through the product, which
// plays what opens.
TEST(ShowOpening, ABrokenShowFolderGivesAnErrorNamingTheFileOrOpensAndPlays)
{
    const ShowBuilder builder = vesk::fixtures::ChainShow();
    // The version 9.0 puts this name above the builder's own log, so it is the one picked as
    // newest.
    const std::string newestLog = "Chain Show-9.0.logdata";
    struct Case {
        std::string name;
        std::function<void(const std::string& folder)> breakIt;
        std::string fileNamed; // empty: the show opens and plays
    };
    const std::vector<Case> cases = {
        {"truncated show data",
         [&](const std::string& folder) {
             // Keeps the first half of the text, which breaks off in the middle of the data.
             Rewrite(folder + "/" + builder.ShowDataFileName(),
                     [](std::string text) { return text.substr(0, text.size() / 2); });
         },
         builder.ShowDataFileName()},
        {"the newest change log is a folder",
         [&](const std::string& folder) { std::filesystem::create_directory(folder + "/" + newestLog); },
         newestLog},
        {"a change log over the readers' size limit",
         [&](const std::string& folder) {
             // One byte over the limit, the smallest size that must be refused. resize_file
             // extends the file without the test having to write the content.
             std::filesystem::resize_file(folder + "/" + builder.LogDataFileName(),
                                          CL::logdata::kMaxFileSize + 1);
         },
         builder.LogDataFileName()},
        {"a change log naming a song the show data lacks",
         [&](const std::string& folder) {
             Rewrite(folder + "/" + builder.LogDataFileName(), [](std::string text) {
                 // The searched text is 9 characters long, so the new entry goes in right after
                 // the opening brace. Its trailing comma separates it from the songs already
                 // there.
                 return text.replace(text.find("\"songs\":{") + 9, 0, "\"7\":{\"attacca\":0,\"events\":[]},");
             });
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder show, settings;
        builder.WriteTo(show.Path());
        c.breakIt(show.Path());
        // Taken after the damage and before the opening, so any difference found later was made by
        // the product.
        const FileStamps before = FolderStamps(show.Path());
        auto sink = std::make_shared<sequencer::RecordingSink>();
        MidiPlayerOptions options;
        options.manualClock = true;
        options.sink = sink;
        try {
            vesk::Quenta2Interface product(show.Path(), settings.Path(), nullptr, options);
            // Reaching this line means the show opened, which is right only for a row with no file
            // name. The catch below checks the opposite, so each row is tested whichever way it
            // goes.
            EXPECT_TRUE(c.fileNamed.empty()) << "opened";
            product.Play();
            product.GetMidiPlayer().AdvanceTicks(480);
            // Note 64 is the vocal note at the start of bar 1 in ChainShow.
            EXPECT_TRUE(SentNoteOn(*sink, 64));
        } catch (const std::exception& e) {
            EXPECT_FALSE(c.fileNamed.empty()) << e.what();
            // The message must name the broken file, so that a user can tell which one to look at.
            EXPECT_NE(std::string(e.what()).find(c.fileNamed), std::string::npos) << e.what();
        }
        // Stands after the try block, when the product is gone, so it covers failed and successful
        // openings alike: neither may rewrite or remove a file.
        EXPECT_EQ(FolderStamps(show.Path()), before);
    }
}

TEST(ShowOpening, AFailedOpenLeavesTheOpenShowAsItWas)
{
    // This show stays open through all the rows while others fail to open beside it.
    ChainFixture open;
    vesk::Quenta2Interface& product = open.Product();
    const std::string showName = product.GetShowName();
    ShowBuilder other("Customer", "Other Show");
    other.AddSong("1", "Other").Meter(0, 4, 4).Tempo(0, 120).Bars(2);

    struct Case {
        std::string name;
        std::function<void(const std::string& folder)> write;
    };
    const std::vector<Case> cases = {
        {"a change log of a newer format",
         [&](const std::string& folder) {
             // Works on a copy, because LogFormat changes the builder and the next row still needs
             // other as it was.
             ShowBuilder newer = other;
             newer.LogFormat(3).WriteTo(folder);
         }},
        {"show data that does not load",
         [&](const std::string& folder) {
             // WriteShowData returns the path of the file it wrote. The file is then cut down to a
             // single brace, which is not complete data, while the change log beside it stays
             // sound.
             std::ofstream(other.WriteShowData(folder), std::ios::trunc) << "{";
             other.WriteLogData(folder);
         }},
        {"a show without songs",
         [](const std::string& folder) { ShowBuilder("Customer", "Other Show").WriteTo(folder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder otherShow, otherSettings;
        c.write(otherShow.Path());
        // Building the temporary object is the whole attempt; it must throw from its constructor.
        EXPECT_ANY_THROW(
            vesk::Quenta2Interface(otherShow.Path(), otherSettings.Path(), nullptr, open.Options()));

        EXPECT_EQ(product.GetShowDirectory(), open.ShowFolder().Path());
        // The settings folder and the exception log path are held for the whole process, not in
        // the product. A failed opening must leave them pointing at the show that is still open.
        EXPECT_EQ(directories.GetSettingsDirectory(), open.SettingsFolder().Path());
        EXPECT_EQ(kit::GetThreadExceptionLogPath(), open.SettingsFolder() / "vesk.threaderr");
        EXPECT_EQ(product.GetShowName(), showName);
        // The updater belongs to the open show and must survive the other product's failure.
        EXPECT_NO_THROW(GetGuiUpdate());
    }

    // It saves into its own folder and plays on.
    EXPECT_EQ(product.SaveChangelog(false), "1.1");
    // Checks the folder the log was saved to, since a folder left over from a failed opening would
    // send the file there.
    EXPECT_EQ(std::filesystem::path(product.GetChangelogFilename()).parent_path(), open.ShowFolder().Path());
    EXPECT_TRUE(std::filesystem::exists(product.GetChangelogFilename()));
    product.Play();
    product.GetMidiPlayer().AdvanceTicks(480);
    EXPECT_FALSE(open.Sink().Messages().empty());
}
