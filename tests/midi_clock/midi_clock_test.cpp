/*
 * Checks the clock generator against times worked out separately from a map with two tempos. One
 * test walks adjoining tick ranges and compares each pulse's tick and seconds, one asks for ranges
 * that hold one pulse or none, and one resumes at given ticks and checks the song position
 * message. TwoTempos builds the map and SecondsOfQuarter gives its times by hand, so a change to
 * one needs the same change to the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "sequencer/midi_clock.h"

namespace {

using sequencer::ClockPulse;
using sequencer::MidiClockGenerator;
using sequencer::TempoMap;

// 120 bpm, 60 bpm from the second quarter on.
TempoMap TwoTempos(uint32_t ticksPerQuarter)
{
    // Tempos are in microseconds a quarter, and the second entry starts at the tick where the
    // first quarter ends.
    TL::TimelineSequence<TL::Tempo> tempos;
    tempos.push_back({0, 500000});
    tempos.push_back({ticksPerQuarter, 1000000});
    return TempoMap(tempos, ticksPerQuarter);
}

// Seconds of a quarter position under TwoTempos.
double SecondsOfQuarter(double quarters)
{
    // The first quarter lasts half a second and later ones a full second: 1.5 quarters give 0.5 +
    // 0.5 = 1.0 s.
    return quarters <= 1.0 ? quarters * 0.5 : 0.5 + (quarters - 1.0);
}

TEST(MidiClockGenerator, TwentyFourClocksAQuarterAtTheirExactTimes)
{
    struct Case {
        uint32_t ticksPerQuarter;
        uint32_t origin;
    };
    // 100 a quarter puts most clocks between two ticks.
    for (const Case& c : {Case{480, 0}, Case{96, 0}, Case{100, 0}, Case{480, 240}}) {
        SCOPED_TRACE(std::to_string(c.ticksPerQuarter) + " from " + std::to_string(c.origin));
        const TempoMap tempo = TwoTempos(c.ticksPerQuarter);
        const MidiClockGenerator clock(tempo, c.ticksPerQuarter, c.origin);
        // The end of a range is exclusive, so two quarters hold 48 clocks and the one exactly on
        // this tick stays out.
        const uint32_t end = c.origin + 2 * c.ticksPerQuarter;
        // Stretches of 7 ticks: every clock exactly once across their borders.
        std::vector<ClockPulse> all;
        for (uint32_t from = 0; from < end; from += 7)
            for (const ClockPulse& pulse : clock.Clocks(from, std::min(from + 7, end)))
                all.push_back(pulse);

        ASSERT_EQ(all.size(), 48u);
        for (size_t k = 0; k < all.size(); ++k) {
            // Only the tick is rounded up; the time keeps the exact position. At 100 a quarter
            // clock 1 lies at 4.17, so it is reported on tick 5 but with the time of 4.17, about
            // 20.8 ms.
            const double exactTick = c.origin + k * c.ticksPerQuarter / 24.0;
            EXPECT_EQ(all[k].tick, static_cast<uint32_t>(std::ceil(exactTick))) << k;
            EXPECT_NEAR(all[k].seconds, SecondsOfQuarter(exactTick / c.ticksPerQuarter), 1e-9) << k;
        }
    }
}

TEST(MidiClockGenerator, RangesWithoutClocks)
{
    const TempoMap tempo = TwoTempos(480);
    const MidiClockGenerator clock(tempo, 480, 960);
    EXPECT_TRUE(clock.Clocks(0, 960).empty());   // before the origin
    EXPECT_TRUE(clock.Clocks(961, 980).empty()); // between two clocks
    EXPECT_TRUE(clock.Clocks(1000, 1000).empty());
    EXPECT_TRUE(clock.Clocks(1000, 900).empty());
    // The first clock falls on the origin itself, and 961 just lets tick 960 in.
    EXPECT_EQ(clock.Clocks(0, 961).size(), 1u);
    EXPECT_THROW(MidiClockGenerator(tempo, 0, 0), std::invalid_argument);
}

TEST(MidiClockGenerator, ResumesOnTheNextSixteenthWithItsSongPosition)
{
    struct Case {
        uint32_t ticksPerQuarter;
        uint32_t origin;
        uint32_t tick;
        uint32_t resumeTick;
        uint32_t sixteenths;
    };
    const Case cases[] = {
        {480, 0, 0, 0, 0},
        {480, 0, 960, 960, 8},
        {480, 0, 1930, 2040, 17}, // off the grid: the count goes on at the next sixteenth
        {480, 480, 200, 480, 0},  // before the origin
        {480, 480, 600, 600, 1},
        {100, 0, 26, 50, 2}, // 25 ticks a sixteenth
        {100, 0, 30, 50, 2},
        {480, 0, 120 * 200, 120 * 200, 200},        // beyond 127: both data bytes
        {480, 0, 120 * 20000, 120 * 20000, 0x3FFF}, // beyond 14 bits: the largest pointer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ticksPerQuarter) + "/" + std::to_string(c.origin) + " at " +
                     std::to_string(c.tick));
        const TempoMap tempo = TwoTempos(c.ticksPerQuarter);
        const MidiClockGenerator clock(tempo, c.ticksPerQuarter, c.origin);
        const sequencer::ClockResume resume = clock.ResumeAt(c.tick);
        EXPECT_EQ(resume.tick, c.resumeTick);
        // The low seven bits go first: 200 sixteenths are sent as 72 and 1, since 1 x 128 + 72 =
        // 200.
        const std::array<uint8_t, 3> pointer{0xF2, static_cast<uint8_t>(c.sixteenths & 0x7F),
                                             static_cast<uint8_t>(c.sixteenths >> 7)};
        EXPECT_EQ(resume.songPosition, pointer);
        // The resume tick carries a clock.
        const std::vector<ClockPulse> first = clock.Clocks(resume.tick, resume.tick + 1);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first.front().tick, resume.tick);
    }
}

} // namespace
