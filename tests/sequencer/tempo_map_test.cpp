#include <gtest/gtest.h>

#include <stdexcept>

#include "sequencer/tempo_map.h"
#include "song_fixtures.h"

namespace {

using sequencer::TempoMap;

TL::TimelineSequence<TL::Tempo> Tempos(std::initializer_list<TL::Tempo> tempos)
{
    TL::TimelineSequence<TL::Tempo> sequence;
    for (const TL::Tempo& tempo : tempos)
        sequence.push_back(tempo);
    return sequence;
}

// 480 ticks a quarter: 120 bpm, 60 bpm from tick 1920, 240 bpm from tick 3840.
TEST(TempoMapTest, SecondsAndTicksAcrossTempoChanges)
{
    vesk::fixtures::ShowBuilder builder("Theatre", "Show");
    builder.AddSong("1", "Song").Tempo(0, 120).Tempo(1920, 60).Tempo(3840, 240).End(7680);
    const sequencer::testing::BuiltShow show(builder);
    const TempoMap map(show.Song("1"));

    struct Case {
        uint32_t tick;
        double seconds;
    };
    const Case cases[] = {{0, 0.0},    {480, 0.5},   {1920, 2.0}, {2400, 3.0},
                          {3840, 6.0}, {4320, 6.25}, {7680, 8.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(map.SecondsAt(c.tick), c.seconds) << c.tick;
        EXPECT_EQ(map.TickAt(c.seconds), c.tick) << c.seconds;
    }
    // Between ticks the earlier one: a tick at 60 bpm lasts 1/480 s.
    EXPECT_EQ(map.TickAt(2.0 + 1.5 / 480), 1921u);
    EXPECT_EQ(map.TickAt(-1.0), 0u);
}

TEST(TempoMapTest, DefaultsTo120BpmAndTheLastTempoOfATickHolds)
{
    const TempoMap none(Tempos({}), 96);
    EXPECT_DOUBLE_EQ(none.SecondsAt(96), 0.5);

    const TempoMap twiceAtZero(Tempos({{0, 1000000}, {0, 250000}}), 100);
    EXPECT_DOUBLE_EQ(twiceAtZero.SecondsAt(100), 0.25);

    const TempoMap unsorted(Tempos({{200, 1000000}, {100, 2000000}}), 100);
    EXPECT_DOUBLE_EQ(unsorted.SecondsAt(300), 0.5 + 2.0 + 1.0);

    EXPECT_THROW(TempoMap(Tempos({}), 0), std::invalid_argument);
}

// Odd tempos give seconds that are not exact in binary; the inverse must still land on the tick.
TEST(TempoMapTest, TickAtInvertsSecondsAtForEveryTick)
{
    const TempoMap map(Tempos({{0, 618557}, {1000, 333333}, {2500, 1234567}}), 480);
    for (uint32_t tick = 0; tick < 5000; ++tick)
        ASSERT_EQ(map.TickAt(map.SecondsAt(tick)), tick);
}

} // namespace
