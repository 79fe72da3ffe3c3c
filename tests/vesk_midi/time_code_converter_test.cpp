/*
 * Checks the conversion of tick positions to seconds along a tempo map, counted from the start of
 * the current song. The fixture owns the show data, and each test builds a converter on it and
 * picks song and resolution with UpdateToNewSong, on which the results depend.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform_testing/show_builder.h"
#include "vesk_core/show_data.h"
#include "vesk_midi/time_code_converter.h"

namespace {

// Two songs on one tempo map (480 ticks a quarter): 120 bpm, 60 bpm from tick 1920, 240 bpm from
// tick 3840. Song "2" starts at tick 1920.
class TimeCodeConverterTest : public ::testing::Test {
protected:
    // The songs differ only in number and start. At 480 ticks a quarter, the three tempos run at
    // 960, 480 and 1920 ticks a second.
    TimeCodeConverterTest()
    {
        vesk::fixtures::ShowBuilder show("Theatre", "Show");
        for (const char* number : {"1", "2"}) {
            show.AddSong(number, "Song")
                .TicksPerQuarter(480)
                .Tempo(0, 120)
                .Tempo(1920, 60)
                .Tempo(3840, 240)
                .Start(number == std::string("1") ? 0 : 1920)
                .End(5760);
        }
        showData_ = show.BuildShowData();
    }

    std::unique_ptr<vesk_midi::ShowData> showData_;
};

TEST_F(TimeCodeConverterTest, SecondsFollowTheTempoChangesFromTheSongStart)
{
    struct Case {
        const char* song;
        uint32_t tick;
        double seconds;
    };
    // Tick 4320 of song "1" is 1920/960 + 1920/480 + 480/1920 = 6.25 seconds. Ticks before a start
    // count negative, and 7680, past the end, goes on at the last tempo.
    const Case cases[] = {
        {"1", 0, 0.0},     {"1", 960, 1.0},  {"1", 1920, 2.0},  {"1", 2400, 3.0}, {"1", 3840, 6.0},
        {"1", 4320, 6.25}, {"1", 5760, 7.0}, {"1", 7680, 8.0},  {"2", 1920, 0.0}, {"2", 2400, 1.0},
        {"2", 960, -1.0},  {"2", 0, -2.0},   {"2", 4320, 4.25},
    };
    TimeCodeConverter converter(*showData_);
    for (const Case& c : cases) {
        converter.UpdateToNewSong(c.song, 480);
        EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(c.tick), c.seconds) << c.song << " @ " << c.tick;
    }
}

TEST_F(TimeCodeConverterTest, PairEndsAtTheSongEnd)
{
    TimeCodeConverter converter(*showData_);
    EXPECT_EQ(converter.GetTimeCodeSecondsPair(960), std::make_pair(0.0, 0.0)) << "no song yet";

    converter.UpdateToNewSong("1", 480);
    EXPECT_EQ(converter.GetTimeCodeSecondsPair(960), std::make_pair(1.0, 7.0));
    converter.UpdateToNewSong("2", 480);
    // Song "2" starts 2 seconds into the map, so its end is at 7 - 2 = 5.
    EXPECT_EQ(converter.GetTimeCodeSecondsPair(2400), std::make_pair(1.0, 5.0));
    // Doubling the resolution halves the times: 480/960 = 0.5, and for the end 1920/960 +
    // 1920/3840 = 2.5.
    converter.UpdateToNewSong("2", 960);
    EXPECT_EQ(converter.GetTimeCodeSecondsPair(2400), std::make_pair(0.5, 2.5))
        << "the given resolution counts";
}

TEST_F(TimeCodeConverterTest, RefusesAnUnknownSongOrNoResolution)
{
    TimeCodeConverter converter(*showData_);
    converter.UpdateToNewSong("1", 480);
    EXPECT_THROW(converter.UpdateToNewSong("3", 480), std::out_of_range);
    EXPECT_THROW(converter.UpdateToNewSong("2", 0), std::invalid_argument);
    // Had a refused call switched to song "2", tick 1920 would be its start and give 0.
    EXPECT_DOUBLE_EQ(converter.ConvertTickIndexToSeconds(1920), 2.0) << "the last song stays";
}

} // namespace
