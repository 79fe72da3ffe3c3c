/*
 * Feeds shows written as JSON, with the MIDI file of each song embedded in Base64, to ShowData and
 * checks the resulting timelines, tracks, song lookup and error messages. The helpers nest:
 * TrackBytes and SmfFile make the MIDI bytes, SongJson wraps them in a song entry and ShowJson
 * joins the entries into a show. Tests enter through FromJson, apart from one that uses real files
 * to cover reading and its errors. The refusal table at the end pairs faulty shows with a piece of
 * the message they must raise.
 */
#include "platform_testing/base64.h"
#include "vesk_core/show_data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_bytes.h"

using namespace showdata_test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using vesk_midi::ShowData;

namespace {

// A song entry with the given MIDI file and further members (each "name": value, comma-led).
std::string SongJson(const std::string& number, const Bytes& midi, const std::string& more = "")
{
    return "{\"number\":\"" + number + "\",\"name\":\"Song " + number + "\",\"midi\":\"" +
           vesk::fixtures::Base64(midi) + "\"" + more + "}";
}

std::string ShowJson(const std::vector<std::string>& songs)
{
    std::string list;
    for (const auto& s : songs)
        list += (list.empty() ? "" : ",") + s;
    return "{\"format\":1,\"show_name\":\"Show\",\"songs\":[" + list + "]}";
}

// Two bars of 4/4 at 96 ticks a quarter, one note, no meta events but the end.
Bytes PlainSong()
{
    TrackBytes track;
    track.Event(0, {0x90, 60, 100}).Event(96, {0x80, 60, 0}).End(672);
    return SmfFile(0, 96, {track});
}

using Beat = std::tuple<uint32_t, std::string, uint32_t>;

// Flattens the beats into tuples of tick, bar label and beat within the bar, so a whole song can
// be compared at once. The label is text because bar_labels may replace the number.
std::vector<Beat> Beats(const TL::Timeline& t)
{
    std::vector<Beat> beats;
    for (const auto& b : t.GetBarsBeats())
        beats.emplace_back(b.tick, b.bar_number(), b.beat);
    return beats;
}

TEST(ShowDataSong, DefaultsWithoutMetaEvents)
{
    const auto show = ShowData::FromJson(ShowJson({SongJson("1", PlainSong())}));
    const auto& song = show->GetSongData("1");
    const auto& t = song.GetTimeline();

    EXPECT_EQ(song.GetSongName(), "Song 1");
    EXPECT_EQ(t.title, "Song 1");
    EXPECT_EQ(song.GetTicksPerQuarter(), 96);
    EXPECT_EQ(song.GetSongStartTickIndex(), 0u);
    EXPECT_EQ(t.length, 768u);
    EXPECT_EQ(t.audio_start, 0u);
    EXPECT_EQ(t.audio_end, 768u);
    // The file has no tempo, meter or key event: the first two fall back to 500000 microseconds a
    // quarter (120 quarters a minute) and 4/4, while the key list stays empty.
    ASSERT_EQ(t.GetTempos().size(), 1u);
    EXPECT_EQ(t.GetTempos()[0].us_per_quarter, 500000u);
    ASSERT_EQ(t.GetMeters().size(), 1u);
    EXPECT_EQ(t.GetMeters()[0].as_string(), "4/4");
    EXPECT_EQ(t.GetMeters()[0].clocks_per_click, 24);
    EXPECT_EQ(t.GetMeters()[0].thirty_seconds_per_quarter, 8);
    EXPECT_THAT(t.GetKeys(), IsEmpty());
    EXPECT_THAT(t.GetPageNums(), IsEmpty());
    EXPECT_THAT(Beats(t),
                ElementsAre(Beat{0, "1", 1}, Beat{96, "1", 2}, Beat{192, "1", 3}, Beat{288, "1", 4},
                            Beat{384, "2", 1}, Beat{480, "2", 2}, Beat{576, "2", 3}, Beat{672, "2", 4}));
    const auto& click = song.GetClick();
    EXPECT_EQ(click.channel, 9);
    EXPECT_EQ(click.accentNote, 76);
    EXPECT_EQ(click.beatNote, 77);
}

TEST(ShowDataSong, MeterChangesStartBarsAndLabelsReplaceNumbers)
{
    // 3/4 makes bars of 288 ticks, so the key at 288 falls on bar 2. 0xFE is -2 as a signed byte,
    // two flats, and 1 means minor: G minor. The meter after it lies at 288 + 212 = 500.
    TrackBytes conductor;
    conductor.Tempo(0, 600000)
        .TimeSignature(0, 3, 2)
        .Meta(288, 0x59, {0xFE, 1})     // Gm at the second bar
        .TimeSignature(212, 6, 3, 0, 0) // 6/8 at tick 500, in the middle of bar 2
        .End(2000);
    TrackBytes other;
    other.Tempo(0, 400000).Tempo(288, 500000).End(0);
    const Bytes midi = SmfFile(1, 96, {conductor, other});

    const auto show = ShowData::FromJson(ShowJson({SongJson(
        "1", midi,
        ",\"start\":96,\"end\":836,\"bar_labels\":[[2,\"2a\"],[4,\"Coda\"]],\"pages\":[[288,2],[0,1]],"
        "\"audio\":[0,5000],\"click\":{\"channel\":15,\"accent_note\":33,\"beat_note\":34}")}));
    const auto& song = show->GetSongData("1");
    const auto& t = song.GetTimeline();

    // Bar 2 is cut short: its third beat at 480 lasts 20 ticks, because the new meter opens bar 3
    // at 500. An eighth is 96 / 2 = 48 ticks, so bar 3 ends at 500 + 288 = 788 and "end" 836
    // leaves one beat of bar 4. Labels go by the bar's position, and bar 3 keeps its number. The
    // start at 96 does not shorten the list.
    EXPECT_THAT(Beats(t),
                ElementsAre(Beat{0, "1", 1}, Beat{96, "1", 2}, Beat{192, "1", 3}, Beat{288, "2a", 1},
                            Beat{384, "2a", 2}, Beat{480, "2a", 3}, Beat{500, "3", 1}, Beat{548, "3", 2},
                            Beat{596, "3", 3}, Beat{644, "3", 4}, Beat{692, "3", 5}, Beat{740, "3", 6},
                            Beat{788, "Coda", 1}));
    ASSERT_EQ(t.GetTempos().size(), 2u);
    EXPECT_EQ(t.GetTempos()[0].us_per_quarter, 400000u); // the later track wins at one tick
    EXPECT_EQ(t.GetTempos()[1].tick, 288u);
    ASSERT_EQ(t.GetMeters().size(), 2u);
    EXPECT_EQ(t.GetMeters()[1].as_string(), "6/8");
    // The file says 0 for this and the next value, which is read as the defaults 24 and 8.
    EXPECT_EQ(t.GetMeters()[1].clocks_per_click, 24);
    EXPECT_EQ(t.GetMeters()[1].thirty_seconds_per_quarter, 8);
    ASSERT_EQ(t.GetKeys().size(), 1u);
    EXPECT_EQ(t.GetKeys()[0].tick, 288u);
    EXPECT_EQ(t.GetKeys()[0].as_string(), "Gm");
    EXPECT_EQ(t.start_tick, 96u);
    EXPECT_EQ(t.length, 836u);
    // The audio range is independent of the song's end: 5000 is accepted although the song stops
    // at 836.
    EXPECT_EQ(t.audio_end, 5000u);
    // The pages were given as [288,2], [0,1] and come out sorted by tick.
    ASSERT_EQ(t.GetPageNums().size(), 2u);
    EXPECT_EQ(t.GetPageNums()[0].page, 1u);
    EXPECT_EQ(t.GetPageNums()[1].tick, 288u);
    EXPECT_EQ(song.GetClick().channel, 15);
    EXPECT_EQ(song.GetClick().accentNote, 33);
    EXPECT_EQ(song.GetClick().beatNote, 34);
}

TEST(ShowDataSong, TracksAreChannelsWithSettingsThenFileThenDefaults)
{
    // A channel becomes a track when it has a note or an entry in "tracks": 0 and 9 have notes, 3
    // has settings, while 5 has just a program change and is left out. For each value the settings
    // come first, then the file up to the first note, then the default.
    TrackBytes first;
    first.Name(0, "Piano")
        .Event(0, {0xC0, 5})
        .Event(0, {0xB0, 7, 90})
        .Event(0, {0xC5, 12}) // channel 5 has no notes
        .Event(10, {0x90, 60, 100})
        .Event(0, {0xB0, 10, 1}) // after the first note: ignored
        .Event(0, {0xC0, 6})
        .End(400);
    TrackBytes drums;
    drums
        .Event(0, {0x99, 36, 0}) // velocity 0 is no note
        .Event(20, {0x99, 36, 100})
        .End(0);
    const Bytes midi = SmfFile(1, 96, {first, drums});
    const auto show = ShowData::FromJson(ShowJson({SongJson(
        "1", midi,
        ",\"tracks\":[{\"channel\":3,\"name\":\"Vox\",\"vocal\":true},{\"channel\":0,\"pan\":20}]")}));

    const auto& tracks = show->GetSongData("1").GetTracks();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].id, 0);
    EXPECT_EQ(tracks[0].name, "Piano");
    EXPECT_FALSE(tracks[0].vocal);
    EXPECT_EQ(tracks[0].program, 5);
    EXPECT_EQ(tracks[0].volume, 90);
    EXPECT_EQ(tracks[0].pan, 20);
    EXPECT_EQ(tracks[1].id, 3);
    EXPECT_EQ(tracks[1].name, "Vox");
    EXPECT_TRUE(tracks[1].vocal);
    EXPECT_EQ(tracks[1].volume, 100);
    EXPECT_EQ(tracks[1].pan, 64);
    EXPECT_EQ(tracks[1].program, 0);
    EXPECT_EQ(tracks[2].id, 9);
    EXPECT_EQ(tracks[2].name, "Channel 10");

    // Events stay grouped by the tracks of the file and keep everything, hence 2 lists here
    // against 3 tracks above, and 8 events in the first with those that came after the note.
    const auto& events = show->GetSongData("1").GetTrackEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].size(), 8u);
    EXPECT_EQ(events[1][1].tick, 20u);
    EXPECT_EQ(events[1][1].bytes[0], 0x99);
}

TEST(ShowData, ActualSongNumberLookup)
{
    const auto show =
        ShowData::FromJson(ShowJson({SongJson("1", PlainSong()), SongJson("2A", PlainSong()),
                                     SongJson("10", PlainSong()), SongJson("Finale", PlainSong())}));
    struct Case {
        const char* asked;
        const char* actual;
        bool exists;
    };
    // Leading zeros and letter case do not matter: "02a" finds "2A". Spaces do, and a number that
    // is not found comes back as it was asked.
    const Case cases[] = {{"1", "1", true},     {"01", "1", true},   {"2a", "2A", true},
                          {"02a", "2A", true},  {"010", "10", true}, {"FINALE", "Finale", true},
                          {"3", "3", false},    {"1 ", "1 ", false}, {"", "", false},
                          {"100", "100", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(show->GetActualSongNumber(c.asked), c.actual) << c.asked;
        EXPECT_EQ(show->SongExists(c.asked), c.exists) << c.asked;
    }
    // GetSongData takes the exact number, so user input has to go through GetActualSongNumber
    // first.
    EXPECT_THROW(show->GetSongData("01"), std::out_of_range);
    ASSERT_EQ(show->GetSongs().size(), 4u);
    EXPECT_EQ(show->GetSongs()[3].GetSongNumber(), "Finale");
}

TEST(ShowData, ReadsAFileAndNamesItInErrors)
{
    const auto dir = std::filesystem::temp_directory_path() / ("showdata_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "Show.showdata").string();
    const std::string bad = (dir / "Bad.showdata").string();
    std::ofstream(good) << ShowJson({SongJson("7", PlainSong())});
    // An end of 0 is not after the default start of 0, so the song itself is at fault and the
    // message must carry the path in front of it.
    std::ofstream(bad) << ShowJson({SongJson("7", PlainSong(), ",\"end\":0")});

    EXPECT_TRUE(ShowData(good).SongExists("7"));
    try {
        ShowData show(bad);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), StartsWith(bad + ": song \"7\": "));
    }
    // A pipe is refused without waiting for a writer, a huge file before it is read.
    const std::string pipe = (dir / "Pipe.showdata").string();
    // Opening a pipe for reading normally blocks until a writer appears, so the loader has to find
    // out the file type without a blocking open, or this test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = (dir / "Huge.showdata").string();
    std::ofstream(huge).close();
    // 256 << 20 is 268435456, the largest size allowed, so this file is one byte over. resize_file
    // sets the length without the test writing the data.
    std::filesystem::resize_file(huge, (256u << 20) + 1);
    const std::pair<std::string, std::string> unreadables[] = {
        {(dir / "missing.showdata").string(), "No such file or directory"},
        {dir.string(), "not a regular file"},
        {pipe, "not a regular file"},
        {huge, "its 268435457 bytes are more than the 268435456 allowed"},
    };
    for (const auto& [unreadable, reason] : unreadables) {
        try {
            ShowData show(unreadable);
            ADD_FAILURE() << "accepted " << unreadable;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), unreadable + ": cannot read the show data file: " + reason);
        }
    }
    std::filesystem::remove_all(dir);
}

// Makes a song whose fault sits in a meta event at tick 0. division is the ticks per quarter,
// which one case lowers to 24 to get beats shorter than a tick.
Bytes WithMeta(uint8_t type, const Bytes& data, uint16_t division = 96)
{
    TrackBytes track;
    track.Meta(0, type, data).Event(0, {0x90, 60, 100}).End(768);
    return SmfFile(0, division, {track});
}

struct Refusal {
    const char* name;
    std::string json;
    const char* message;
};

// Keeps gtest from printing the whole JSON as the parameter of a failed test.
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

class ShowDataRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(ShowDataRefusal, RaisesRuntimeErrorNamingTheFault)
{
    try {
        ShowData::FromJson(GetParam().json);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), StartsWith("show data: "));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// With the default MIDI file the song has 2 bars and ends at tick 768; the expected messages below
// count on both.
std::string OneSong(const std::string& more, const Bytes& midi = PlainSong())
{
    return ShowJson({SongJson("1", midi, more)});
}

// The numbers are chosen to reach one limit at a time. 76800000 / 96 is 800000 beats, under the
// 1000000 a song may have, and two such songs make 1600000, but the third brings the show to
// 2400000. FractionalBeat has 4 * 24 / 128 = 0.75 ticks a beat. LabelTwice gives bar 2 the text
// that bar 1 already has as its number. Where several songs are faulty, the one that comes first
// in the show is reported, and a song without a number is named by its position.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ShowDataRefusal,
    testing::Values(
        Refusal{"NotJson", "{\"format\":1,", "invalid JSON"},
        Refusal{"NotAnObject", "[1]", "not a JSON object"},
        Refusal{"NotUtf8", ShowJson({SongJson("1\xff", PlainSong())}), "invalid JSON"},
        Refusal{"LoneSurrogate", ShowJson({SongJson("1\\udc00", PlainSong())}), "unpaired surrogate"},
        Refusal{"NulThenContentAfterTheRoot",
                ShowJson({SongJson("1", PlainSong())}) + std::string(1, '\0') + "[]",
                "followed by other values"},
        Refusal{"NewerFormat", "{\"format\":2,\"songs\":[]}", "format 2 is newer"},
        Refusal{"NoSongs", "{\"format\":1}", "\"songs\" is missing"},
        Refusal{"SongWithoutNumber", ShowJson({"{\"midi\":\"\"}"}), "song 1: \"number\" is missing"},
        Refusal{"EquivalentNumbers", ShowJson({SongJson("1", PlainSong()), SongJson("01", PlainSong())}),
                "song \"01\": the number is the same as song \"1\""},
        Refusal{"FirstFaultySongInShowOrder",
                ShowJson({SongJson("1", PlainSong()), SongJson("2", PlainSong(), ",\"start\":9999"),
                          SongJson("3", PlainSong(), ",\"pages\":[[0,0]]"), SongJson("4", PlainSong())}),
                "song \"2\": start tick 9999"},
        Refusal{"FirstFaultySongInShowOrderAlsoWhenLaterSongsFailSooner",
                ShowJson({SongJson("1", PlainSong()), SongJson("2", PlainSong(), ",\"pages\":[[0,0]]"),
                          SongJson("3", PlainSong(), ",\"start\":9999")}),
                "song \"2\": page 0"},
        Refusal{"TooManyBeatsInTheShow",
                ShowJson({SongJson("1", PlainSong(), ",\"end\":76800000"),
                          SongJson("2", PlainSong(), ",\"end\":76800000"),
                          SongJson("3", PlainSong(), ",\"end\":76800000")}),
                "show data: the show has more than 2000000 beats"},
        Refusal{"BadBase64", ShowJson({"{\"number\":\"1\",\"midi\":\"AB*D\"}"}),
                "song \"1\": \"midi\": invalid"},
        Refusal{"BadMidi", ShowJson({"{\"number\":\"1\",\"midi\":\"TVRoZA==\"}"}), "song \"1\": MIDI file: "},
        Refusal{"StartNotBeforeEnd", OneSong(",\"start\":768"), "start tick 768 is not before end tick 768"},
        Refusal{"NegativeStart", OneSong(",\"start\":-1"), "\"start\" must be a whole number"},
        Refusal{"LabelTooLong", OneSong(",\"bar_labels\":[[1,\"123456789\"]]"), "must have 1 to 8 bytes"},
        Refusal{"LabelTwice", OneSong(",\"bar_labels\":[[2,\"1\"]]"), "bar label \"1\" is used twice"},
        Refusal{"LabelOfMissingBar", OneSong(",\"bar_labels\":[[3,\"x\"]]"),
                "names bar 3 but the song has 2 bars"},
        Refusal{"PageZero", OneSong(",\"pages\":[[0,0]]"), "page 0"},
        Refusal{"PageNotAPair", OneSong(",\"pages\":[[0]]"), "must be a pair"},
        Refusal{"AudioReversed", OneSong(",\"audio\":[10,5]"), "audio start 10 is after audio end 5"},
        Refusal{"TrackChannel16", OneSong(",\"tracks\":[{\"channel\":16}]"),
                "\"channel\" must be a whole number from 0 to 15"},
        Refusal{"TrackListedTwice", OneSong(",\"tracks\":[{\"channel\":1},{\"channel\":1}]"), "listed twice"},
        Refusal{"VolumeAbove127", OneSong(",\"tracks\":[{\"channel\":1,\"volume\":128}]"), "\"volume\""},
        Refusal{"ClickNote", OneSong(",\"click\":{\"beat_note\":200}"), "\"beat_note\""},
        Refusal{"TempoZero", OneSong("", WithMeta(0x51, {0, 0, 0})), "tempo of 0"},
        Refusal{"TempoLength", OneSong("", WithMeta(0x51, {7, 0xA1})), "tempo meta event of 2 bytes"},
        Refusal{"MeterWithoutBeats", OneSong("", WithMeta(0x58, {0, 2, 24, 8})), "0 beats"},
        Refusal{"MeterDenominator", OneSong("", WithMeta(0x58, {4, 8, 24, 8})), "denominator"},
        Refusal{"FractionalBeat", OneSong("", WithMeta(0x58, {4, 7, 24, 8}, 24)), "fraction of a tick"},
        Refusal{"KeyOutOfRange", OneSong("", WithMeta(0x59, {8, 0})), "invalid key signature"},
        Refusal{"TooManyBeats", OneSong(",\"end\":4000000000"), "more than 1000000 beats"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

} // namespace
