// Loads the demo show the build wrote, through the core library, as the program will.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "kit/listdir.h"
#include "kit/path.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/editor.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/show_data.h"

namespace {

const std::string kShowFolder = VESK_DEMO_SHOW_DIR;

// Loads the show once for the whole suite and shares it through static members, so the tests must
// leave it as they found it. The change log is not kept here: it is installed as the active one
// and read back through ActiveChangeLogShared.
class DemoShow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Files are grouped by extension, with the dot as part of the key. Looking up an extension
        // that is not there gives an empty list.
        for (const auto& name : kit::listdir(kShowFolder))
            files_[kit::path::extension(name)].push_back(name);
        // These checks come before the [0] lookups below, which need a non-empty list.
        ASSERT_EQ(files_[".showdata"].size(), 1u);
        ASSERT_EQ(files_[".logdata"].size(), 1u);
        show_ = std::make_unique<vesk_midi::ShowData>(Path(files_[".showdata"][0]));
        CreateChangeLog(Path(files_[".logdata"][0]));
    }
    static void TearDownTestSuite()
    {
        // The active change log outlives this class unless it is cleared, and would otherwise be
        // seen by suites that run later in the same process.
        SetActiveChangeLogForTesting(nullptr);
        show_.reset();
    }

    static std::string Path(const std::string& name) { return kit::path::Join(kShowFolder, name); }

    // Every score page number the songs name.
    static std::set<uint32_t> ShowPages()
    {
        // A set, since songs may name the same page more than once and the score holds each page
        // once.
        std::set<uint32_t> pages;
        for (const auto& song : show_->GetSongs())
            for (const auto& page : song.GetTimeline().GetPageNums())
                pages.insert(page.page);
        return pages;
    }

    static inline std::map<std::string, std::vector<std::string>> files_;
    static inline std::unique_ptr<vesk_midi::ShowData> show_;
};

TEST_F(DemoShow, FolderHoldsEveryShowFile)
{
    EXPECT_EQ(files_[".score"].size(), 1u);
    EXPECT_EQ(files_[".logdata"][0], "The Lantern Fair-1.0.logdata");
    const auto art = vesk::ReadBinaryFile(Path("AlbumArtwork.jpg"));
    ASSERT_GT(art.size(), 1000u);
    // FF D8 are the two bytes that open a JPEG file.
    EXPECT_EQ(art[0], 0xFF);
    EXPECT_EQ(art[1], 0xD8);
}

TEST_F(DemoShow, SongsAreShortAndFullyScored)
{
    ASSERT_EQ(show_->GetSongs().size(), 4u);
    bool tempoChange = false, meterChange = false, keyChange = false;
    for (const auto& song : show_->GetSongs()) {
        SCOPED_TRACE(song.GetSongNumber());
        const auto& timeline = song.GetTimeline();
        // The timeline has an entry per beat, so bars are counted by distinct number: four entries
        // labelled 12 make one bar.
        std::set<std::string> bars;
        for (const auto& beat : timeline.GetBarsBeats())
            bars.insert(beat.bar_number());
        EXPECT_GE(bars.size(), 8u);
        EXPECT_LE(bars.size(), 24u);
        // The flags gather over all songs: one song with a change is enough, and they are checked
        // after the loop.
        tempoChange |= timeline.GetTempos().size() > 1;
        meterChange |= timeline.GetMeters().size() > 1;
        keyChange |= timeline.GetKeys().size() > 1;

        // Melody, chords, bass and drums on their own channels, each playing.
        std::set<uint16_t> channels;
        for (const auto& track : song.GetTracks())
            channels.insert(track.id);
        // Channels count from zero, so 9 is the usual drum channel 10.
        for (uint16_t channel : {0, 1, 2, 9})
            EXPECT_TRUE(channels.count(channel)) << "channel " << channel;
        // The high half of a status byte is the message kind and the low half the channel: 0x99 is
        // a note-on for channel 9.
        std::set<uint16_t> sounding;
        for (const auto& track : song.GetTrackEvents())
            for (const auto& event : track)
                if (event.IsChannelMessage() && (event.bytes[0] & 0xF0) == 0x90)
                    sounding.insert(event.bytes[0] & 0x0F);
        // std::includes needs sorted ranges, which the sets provide. It fails if a track's channel
        // has no note-on; extra sounding channels are accepted.
        EXPECT_TRUE(std::includes(sounding.begin(), sounding.end(), channels.begin(), channels.end()));
        EXPECT_EQ(song.GetClick().channel, 9);
        EXPECT_FALSE(timeline.GetPageNums().empty());
    }
    EXPECT_TRUE(tempoChange);
    EXPECT_TRUE(meterChange);
    EXPECT_TRUE(keyChange);
}

TEST_F(DemoShow, ChangeLogHoldsOneEditOfEveryKind)
{
    ActiveChangeLogShared active;
    const CL::ChangeLog& log = active.Get();
    EXPECT_FALSE(log.IsReadOnly());
    EXPECT_EQ(log.GetVersion(), cmn::VESKVersion(1, 0));

    // Reading a missing code below creates a count of 0, so an absent kind fails its check with
    // the code printed.
    std::map<uint8_t, int> kinds;
    std::multiset<uint8_t> attacca;
    for (const auto& [number, songLog] : log.GetSongLogs()) {
        EXPECT_TRUE(show_->SongExists(number)) << number;
        attacca.insert(songLog.GetAttacca());
        songLog.ForEachEvent([&](const cmn::VeskEvent& e) { ++kinds[e.code()]; });
    }
    for (uint8_t code : {64, 65, 66, 67, 68, 69, 76, 77, 78, 83})
        EXPECT_GE(kinds[code], 1) << int(code);
    // Exactly one song may carry each of these two values, whatever the others hold.
    EXPECT_EQ(attacca.count(1), 1u);
    EXPECT_EQ(attacca.count(2), 1u);

    ASSERT_EQ(log.GetNetworks().size(), 1u);
    // The cue must refer by id to the single network of the log, or it would point nowhere.
    const auto& osc = log.GetSongLog("4").GetOscs();
    ASSERT_EQ(osc.size(), 1u);
    EXPECT_EQ(osc[0].osc_properties().NetworkId(), log.GetNetworks()[0].NetworkId);

    // The output path of the log is the one the device assignment file names.
    const auto json = vesk::ReadBinaryFile(Path("outputpathdevices.json"));
    // The length is passed because the bytes read from the file have no terminating zero.
    rapidjson::Document devices;
    devices.Parse(reinterpret_cast<const char*>(json.data()), json.size());
    // The order matters: each test guards the next, and the array must have an element before [0]
    // is used below.
    ASSERT_TRUE(devices.IsObject() && devices["outputpaths"].IsArray() && devices["outputpaths"].Size() == 1);
    const std::string id = devices["outputpaths"][0]["id"].GetString();
    EXPECT_EQ(log.GetOutputPaths().count(id), 1u);
    EXPECT_STREQ(devices["outputpaths"][0]["hwid"].GetString(), "default");
}

TEST_F(DemoShow, EditorAcceptsTheLogUnchanged)
{
    CL::Editor editor(*show_);
    EXPECT_TRUE(editor.GetModifiedClickEdits().empty());
    EXPECT_FALSE(editor.ChangelogIsReadOnly());
}

TEST_F(DemoShow, ScoreHoldsOnePngPerPageOfTheShow)
{
    // The reader works directly on these bytes without copying them, so they must stay alive until
    // it is freed.
    const auto tar = vesk::ReadBinaryFile(Path(files_[".score"][0]));
    archive* reader = archive_read_new();
    archive_read_support_format_tar(reader);
    archive_read_support_filter_all(reader);
    ASSERT_EQ(archive_read_open_memory(reader, tar.data(), tar.size()), ARCHIVE_OK);

    // Matches the digits right before the extension; the lookahead keeps the extension out of the
    // match. For "part2-page012.png" it finds 012, which becomes page 12.
    const std::regex pageNumber(R"((\d+)(?=\.\w+$))");
    std::set<uint32_t> pages;
    archive_entry* entry = nullptr;
    // A read error ends the loop just as the end of the archive does; pages lost that way show up
    // in the final comparison.
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
        const std::string name = archive_entry_pathname(entry);
        std::vector<uint8_t> data(archive_entry_size(entry));
        ASSERT_EQ(archive_read_data(reader, data.data(), data.size()), static_cast<la_ssize_t>(data.size()))
            << name;
        // Must hold before the first eight bytes, the PNG signature, are taken.
        ASSERT_GE(data.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 8),
                  (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
            << name;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(name, match, pageNumber)) << name;
        // insert reports false for a number already present, so two images for one page fail here.
        EXPECT_TRUE(pages.insert(std::stoul(match[1])).second) << name;
    }
    archive_read_free(reader);
    // Equality works both ways: no page without an image and no image without a page.
    EXPECT_EQ(pages, ShowPages());
}

} // namespace
