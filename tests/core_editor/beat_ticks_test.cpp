/*
 * Tests how click edits change the beat grid of a song. ApplyClickEdits takes bar and beat
 * positions, click events and meters and gives back a rebeaten sequence; CreateBeatTicks gives
 * just the ticks below the song's end. The helpers build a regular grid and reduce results to
 * plain records, so that the expected beats can be written as short lists.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "vesk_core/beat_ticks.h"

namespace {

constexpr uint16_t kTicksPerQuarter = 480;

struct Beat {
    uint32_t tick, beat;
    std::string bar;
    // Needed to compare whole vectors of beats.
    bool operator==(const Beat&) const = default;
};

// GoogleTest uses this to print mismatches, for example 720:1.3 for beat 3 of bar 1 at tick 720.
std::ostream& operator<<(std::ostream& os, const Beat& b)
{
    return os << b.tick << ":" << b.bar << "." << b.beat;
}

// Quarter-note beats of `bars` bars of `perBar` beats, labelled by bar number.
TL::TimelineSequence<TL::BarsBeats> Grid(uint32_t bars, uint32_t perBar)
{
    TL::TimelineSequence<TL::BarsBeats> grid;
    for (uint32_t bar = 0; bar < bars; ++bar) {
        for (uint32_t beat = 0; beat < perBar; ++beat) {
            TL::BarsBeats b;
            // Bars and beats count from 0 here but from 1 in the labels: bar 1, beat 2 gives (1 *
            // 4 + 2) * 480 = 2880, labelled beat 3 of bar 2.
            b.tick = (bar * perBar + beat) * kTicksPerQuarter;
            b.beat = beat + 1;
            b.set_bar_number(std::to_string(bar + 1));
            grid.push_back(b);
        }
    }
    return grid;
}

// One 4/4 meter for the whole song. The thirty-seconds value turns click values into ticks, and
// passing 0 gives a meter from which no interval can be worked out.
TL::TimelineSequence<TL::Meter> Meters(uint8_t thirtySecondsPerQuarter = 8)
{
    TL::Meter meter;
    meter.numerator = 4;
    meter.denominator = 4;
    meter.clocks_per_click = 24;
    meter.thirty_seconds_per_quarter = thirtySecondsPerQuarter;
    TL::TimelineSequence<TL::Meter> meters;
    meters.push_back(meter);
    return meters;
}

CL::EventSequence<CL::Click> Clicks(std::initializer_list<CL::Click> clicks)
{
    CL::EventSequence<CL::Click> sequence;
    for (const CL::Click& c : clicks)
        sequence.push_back(c);
    return sequence;
}

// Takes at most count beats, so a case can list just the start of a longer result. A result that
// is too short gives fewer beats, and the comparison then fails.
std::vector<Beat> Beats(const TL::TimelineSequence<TL::BarsBeats>& sequence, size_t count)
{
    std::vector<Beat> beats;
    for (const TL::BarsBeats& b : sequence) {
        if (beats.size() == count)
            break;
        beats.push_back({b.tick, b.beat, b.bar_number()});
    }
    return beats;
}

} // namespace

TEST(ApplyClickEdits, RebeatsTheRegionsOfClickEdits)
{
    struct Case {
        std::string name;
        CL::Click click;
        std::vector<Beat> expected;
    };
    // A click value counts thirty-second notes, each 480 / 8 = 60 ticks: 4 gives 240 ticks, 12
    // gives 720, 16 gives 960 and 32 gives 1920. With 12, new beats fall at 0, 720 and 1440; the
    // next, 2160, is past the end at 1920, so the original beat at 1920 stays and starts bar 2. A
    // region from 100 has no beat at its start, so it begins at 480.
    const std::vector<Case> cases = {
        {"eighths inside one bar count on and renumber the rest of the bar",
         CL::Click(480, 1440, "K", 4),
         {{0, 1, "1"},
          {480, 2, "1"},
          {720, 3, "1"},
          {960, 4, "1"},
          {1200, 5, "1"},
          {1440, 6, "1"},
          {1920, 1, "2"}}},
        {"halves across bar lines restart each bar they land on",
         CL::Click(0, 3840, "K", 16),
         {{0, 1, "1"}, {960, 2, "1"}, {1920, 1, "2"}, {2880, 2, "2"}, {3840, 1, "3"}}},
        {"dotted quarters that miss the end keep the beats after the last new one",
         CL::Click(0, 1920, "K", 12),
         {{0, 1, "1"}, {720, 2, "1"}, {1440, 3, "1"}, {1920, 1, "2"}}},
        {"one interval exactly to the end replaces the beats between",
         CL::Click(0, 1920, "K", 32),
         {{0, 1, "1"}, {1920, 1, "2"}, {2400, 2, "2"}}},
        {"a region starting between beats begins at the next beat",
         CL::Click(100, 960, "K", 4),
         {{0, 1, "1"}, {480, 2, "1"}, {720, 3, "1"}, {960, 4, "1"}, {1440, 5, "1"}, {1920, 1, "2"}}},
        {"a zero click value is skipped",
         CL::Click(0, 1920, "K", 0),
         {{0, 1, "1"}, {480, 2, "1"}, {960, 3, "1"}}},
        {"a region after the last beat changes nothing",
         CL::Click(99999, 100999, "K", 4),
         {{0, 1, "1"}, {480, 2, "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four bars of four beats reach tick 7200, beyond the ends of the regions above apart from
        // the one meant to lie after the last beat.
        const auto result = ApplyClickEdits(Grid(4, 4), Clicks({c.click}), Meters(), kTicksPerQuarter);
        EXPECT_EQ(Beats(result, c.expected.size()), c.expected);
    }
}

TEST(ApplyClickEdits, UnusableInputsLeaveTheBeatsAlone)
{
    const auto grid = Grid(2, 4);
    const auto clicks = Clicks({CL::Click(0, 1920, "K", 4)});
    // Eight beats are the whole two-bar grid, so the comparisons below cover every original beat.
    const std::vector<Beat> unchanged = Beats(grid, 8);

    EXPECT_EQ(Beats(ApplyClickEdits(grid, clicks, Meters(0), kTicksPerQuarter), 8), unchanged)
        << "zero interval";
    EXPECT_EQ(Beats(ApplyClickEdits(grid, clicks, {}, kTicksPerQuarter), 8), unchanged) << "no meter";
    // A quarter note has 24 MIDI clocks, so at 12 ticks to the quarter one clock is only half a
    // tick. The beats must then stay as they were.
    EXPECT_EQ(Beats(ApplyClickEdits(grid, clicks, Meters(), 12), 8), unchanged) << "under a clock a tick";
    EXPECT_TRUE(ApplyClickEdits({}, clicks, Meters(), kTicksPerQuarter).empty());
}

TEST(CreateBeatTicks, GivesTheRebeatedTicksBelowTheSongEnd)
{
    // From 1920 to 2880 the beats come every 240 ticks, and the original beat at 3360 follows. It
    // is the last one in the grid and lies below the end at 3500.
    const auto ticks = CreateBeatTicks(Grid(2, 4), Clicks({CL::Click(1920, 2880, "K", 4)}), Meters(), 3500,
                                       kTicksPerQuarter);
    EXPECT_EQ(ticks, (std::list<uint32_t>{0, 480, 960, 1440, 1920, 2160, 2400, 2640, 2880, 3360}));
    // With an end of 0 even the beat at tick 0 is left out, so the end itself is not included.
    EXPECT_TRUE(CreateBeatTicks(Grid(2, 4), Clicks({}), Meters(), 0, kTicksPerQuarter).empty());
}
