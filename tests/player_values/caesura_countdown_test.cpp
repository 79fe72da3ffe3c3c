/*
 * Checks the countdown to a caesura, in which the last beats leading up to it are numbered down to
 * 0. The first tests build a CountdownCaesura straight from a tick and a list of beat ticks, while
 * the fixture tests let a CaesuraCounter build them from a song log and a timeline, after an
 * alignment function has moved the caesura's tick. Two queries recur: the count on an exact beat
 * tick, with -1 where nothing is counted, and the half-open range from the first counted beat up
 * to the caesura.
 */
#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <memory_resource>
#include <sstream>
#include <string>
#include <vector>

#include "caesura_counter.h"
#include "vesk_core/caesura_targets.h"

namespace {

// The first beat is at tick 0, so (960, 14) gives 0, 960 and so on up to 12480.
std::list<unsigned> BeatsEvery(unsigned interval, unsigned count)
{
    std::list<unsigned> beats;
    for (unsigned i = 0; i < count; ++i)
        beats.push_back(i * interval);
    return beats;
}

// A tick that is not exactly on a counted beat yields -1, so one list can mix hits and misses.
std::vector<int> CountdownsAt(const CountdownCaesura& caesura, const std::vector<unsigned>& ticks)
{
    std::vector<int> counts;
    for (unsigned tick : ticks)
        counts.push_back(caesura.GetCountdownAtTickIndex(tick));
    return counts;
}

TEST(CountdownCaesura, OnABeatCountsTheFourBeatsBeforeAndItsOwn)
{
    const CountdownCaesura c(9600, BeatsEvery(960, 14));
    EXPECT_EQ(c.GetTickIndex(), 9600u);
    EXPECT_EQ(c.end(), 9600u);
    EXPECT_EQ(c.GetFirstCountdownTickIndex(), 5760u);
    // 7700 is inside the range but off the beat, so it gives -1. 4800 is a beat, but the fifth
    // before the caesura, and the count starts at 4.
    EXPECT_EQ(CountdownsAt(c, {4800, 5760, 6720, 7680, 7700, 8640, 9600, 10560}),
              (std::vector<int>{-1, 4, 3, 2, -1, 1, 0, -1}));
    // This query also answers between beats, with the number of counted beats still after the
    // tick. From 6000 these are 6720, 7680, 8640 and 9600, hence 4.
    EXPECT_EQ(c.GetCountdown(0), 5);
    EXPECT_EQ(c.GetCountdown(6000), 4);
    EXPECT_EQ(c.GetCountdown(9600), 0);
    EXPECT_FALSE(c.WithinCountdownRange(5759));
    EXPECT_TRUE(c.WithinCountdownRange(5760));
    EXPECT_TRUE(c.WithinCountdownRange(9599));
    EXPECT_FALSE(c.WithinCountdownRange(9600));
}

TEST(CountdownCaesura, BetweenBeatsCountsDownToTheNextBeat)
{
    const CountdownCaesura c(9700, BeatsEvery(960, 14));
    EXPECT_EQ(c.GetFirstCountdownTickIndex(), 6720u);
    // 9700 lies between the beats 9600 and 10560, so the 0 lands on 10560, past the end of the
    // range.
    EXPECT_EQ(CountdownsAt(c, {6720, 9600, 10560}), (std::vector<int>{4, 1, 0}));
    EXPECT_TRUE(c.WithinCountdownRange(6720));
    EXPECT_TRUE(c.WithinCountdownRange(9699));
    EXPECT_FALSE(c.WithinCountdownRange(9700));
}

TEST(CountdownCaesura, NeverTakesTheSongsFirstBeat)
{
    // Beat 0 would be the 2 of this countdown, but it is left out and the range starts at 960.
    const CountdownCaesura c(1920, {0, 960, 1920});
    EXPECT_EQ(c.GetFirstCountdownTickIndex(), 960u);
    EXPECT_EQ(CountdownsAt(c, {0, 960, 1920}), (std::vector<int>{-1, 1, 0}));
}

TEST(CountdownCaesura, WithoutABeatBeforeItHasAnEmptyRange)
{
    // The second list has a beat on the caesura itself, yet tick 0 still gets no count, because
    // the range is [0, 0).
    for (const std::list<unsigned>& beats : {std::list<unsigned>{}, std::list<unsigned>{0, 960}}) {
        const CountdownCaesura c(0, beats);
        EXPECT_EQ(c.GetFirstCountdownTickIndex(), 0u);
        EXPECT_FALSE(c.WithinCountdownRange(0));
        EXPECT_EQ(c.GetCountdown(0), 0);
        EXPECT_EQ(c.GetCountdownAtTickIndex(0), -1);
    }
}

TEST(CountdownCaesura, AfterTheLastBeatCountsTheLastBeats)
{
    // With no beat after 5000, the 0 falls on 4800 and the range still runs on to the caesura.
    const CountdownCaesura c(5000, BeatsEvery(960, 6)); // beats up to 4800
    EXPECT_EQ(c.GetFirstCountdownTickIndex(), 960u);
    EXPECT_EQ(CountdownsAt(c, {960, 4800}), (std::vector<int>{4, 0}));
    EXPECT_TRUE(c.WithinCountdownRange(4999));
    EXPECT_FALSE(c.WithinCountdownRange(5000));
}

TEST(CountdownCaesura, CopiesKeepTheCountdownAndTheReportedFlag)
{
    CountdownCaesura c(9600, BeatsEvery(960, 14));
    EXPECT_FALSE(c.GetZeroCountHasBeenReported());
    c.SetZeroCountHasBeenReported();
    const CountdownCaesura copy = c;
    CountdownCaesura assigned;
    assigned = c;
    // Copies made into a container with its own memory resource, by copy and by move.
    std::pmr::unsynchronized_pool_resource pool;
    // The pool must be declared before the deque, whose destructor gives its memory back to it.
    std::pmr::deque<CountdownCaesura> queued(&pool);
    queued.push_back(c);
    queued.push_back(CountdownCaesura(c));
    const std::vector<const CountdownCaesura*> copies{&copy, &assigned, &queued[0], &queued[1]};
    for (const CountdownCaesura* each : copies) {
        EXPECT_TRUE(each->GetZeroCountHasBeenReported());
        EXPECT_EQ(each->GetFirstCountdownTickIndex(), 5760u);
        EXPECT_EQ(CountdownsAt(*each, {5760, 9600}), (std::vector<int>{4, 0}));
        EXPECT_TRUE(*each == c);
    }
    EXPECT_FALSE(c == CountdownCaesura(9700, BeatsEvery(960, 14)));
}

TEST(CountdownCaesura, WritesItsRange)
{
    std::ostringstream out;
    CountdownCaesura(9700, BeatsEvery(960, 14)).WriteString(out);
    EXPECT_EQ(out.str(), "CountdownCaesura: tickIndex_ = 9700, countdown range = [6720, 9700)\n");
}

// Four bars of 4/4 at 480 ticks a quarter, with a click edit of eighth notes over bars 2 and 3.
class CaesuraCounterOverASong : public testing::Test {
protected:
    CaesuraCounterOverASong()
    {
        // Sixteen quarters of 480 ticks make 7680.
        timeline_.length = 7680;
        timeline_.GetMeters().push_back(TL::Meter{0, 4, 4, 24, 8});
        // For example, i = 5 gives tick 2400, bar "2", beat 2.
        for (uint32_t i = 0; i < 16; ++i) {
            TL::BarsBeats beat;
            beat.tick = i * 480;
            beat.set_bar_number(std::to_string(i / 4 + 1));
            beat.beat = i % 4 + 1;
            timeline_.GetBarsBeats().push_back(beat);
        }
        song_.AddEvent(CL::Click(1920, 3840, "click", 4));
    }

    // The ignored target is global state that one test sets to 7. Resetting it here keeps it from
    // reaching later tests, even when that test fails.
    ~CaesuraCounterOverASong() override { CL::SetCaesuraIgnoredVersionTargetForTesting(0xFFFFFFFF); }

    CaesuraCounter Count() const
    {
        // The alignment rounds down to a multiple of 20, so 3370 becomes 3360. Each test adds its
        // caesuras to the song before it calls Count().
        return CaesuraCounter(song_, timeline_, 480, [](unsigned tick) { return tick / 20 * 20; });
    }

    TL::Timeline timeline_;
    CL::SongLog song_{"1"};
};

TEST_F(CaesuraCounterOverASong, CountsDownOnTheClickEditsBeatsAtTheAlignedTick)
{
    song_.AddEvent(CL::Caesura(3370, "c1"));
    CaesuraCounter counter = Count();

    ASSERT_EQ(counter.GetCountdownCaesuras().size(), 1u);
    EXPECT_FALSE(counter.HasCaesuraAtTickIndex(3370));
    ASSERT_TRUE(counter.HasCaesuraAtTickIndex(3360));
    const CountdownCaesura& c = counter.GetCountdownCaesuraAtTickIndex(3360);
    // The counted beats are 240 ticks apart, from the click edit, and not the 480 of the
    // timeline's quarters.
    EXPECT_EQ(CountdownsAt(c, {2400, 2640, 2880, 3120, 3360}), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(c.GetFirstCountdownTickIndex(), 2400u);

    EXPECT_FALSE(counter.HasCaesuraWithinCountdownRange(2399));
    EXPECT_TRUE(counter.HasCaesuraWithinCountdownRange(2400));
    EXPECT_TRUE(counter.HasCaesuraWithinCountdownRange(3359));
    EXPECT_FALSE(counter.HasCaesuraWithinCountdownRange(3360));
}

TEST_F(CaesuraCounterOverASong, EachCaesuraCountsOverItsOwnRange)
{
    // Here the quarters count: the first range starts at 480 because beat 0 is skipped, the second
    // at 6720 - 4 * 480 = 4800.
    song_.AddEvent(CL::Caesura(1440, "c1"));
    song_.AddEvent(CL::Caesura(6720, "c2"));
    CaesuraCounter counter = Count();
    ASSERT_EQ(counter.GetCountdownCaesuras().size(), 2u);
    EXPECT_TRUE(counter.HasCaesuraWithinCountdownRange(1000));  // first: [480, 1440)
    EXPECT_FALSE(counter.HasCaesuraWithinCountdownRange(2000)); // between the two ranges
    EXPECT_TRUE(counter.HasCaesuraWithinCountdownRange(5000));  // second: [4800, 6720)
    EXPECT_FALSE(counter.HasCaesuraWithinCountdownRange(7000));
}

TEST_F(CaesuraCounterOverASong, LeavesOutCaesurasOfTheIgnoredVersionTarget)
{
    CL::SetCaesuraIgnoredVersionTargetForTesting(7);
    song_.AddEvent(CL::Caesura(1440, "kept", 3));
    song_.AddEvent(CL::Caesura(6720, "ignored", 7));
    CaesuraCounter counter = Count();
    EXPECT_TRUE(counter.HasCaesuraAtTickIndex(1440));
    EXPECT_FALSE(counter.HasCaesuraAtTickIndex(6720));
    // The catch block checks the exact text as well as the type, and FAIL() covers the case where
    // nothing is thrown.
    try {
        counter.GetCountdownCaesuraAtTickIndex(6720);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "There is no CountdownCaesura at requested tick index.");
    }
}

TEST_F(CaesuraCounterOverASong, PrintsEachCaesuraWithItsAddress)
{
    song_.AddEvent(CL::Caesura(3360, "c1"));
    CaesuraCounter counter = Count();
    testing::internal::CaptureStdout();
    counter.PrintCaesuras();
    const std::string printed = testing::internal::GetCapturedStdout();
    // rfind with position 0 is a prefix test. The comparison stops at "0x" because the address
    // differs between runs.
    EXPECT_EQ(printed.rfind("CaesuraCounter\n"
                            "CountdownCaesura: tickIndex_ = 3360, countdown range = [2400, 3360)\n"
                            "  at 0x",
                            0),
              0u)
        << printed;
}

} // namespace
