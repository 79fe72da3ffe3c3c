/*
 * Checks how a flat run of beats is grouped into labelled bars and how the beat nearest to a tick
 * is found. Sequence turns short tables into the input type, and Bars reads a finished index back
 * into plain values, so a whole result is compared at once. The remaining tests cover refused
 * input, positions out of range and an index with no beats.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bars_beats_event_sequence.h"

using vesk::qt::BarRecord;
using vesk::qt::BarsBeatsEventSequence;

namespace {

struct Beat {
    uint32_t tick;
    uint32_t beat;
    std::string barLabel;
};

TL::TimelineSequence<TL::BarsBeats> Sequence(const std::vector<Beat>& beats)
{
    TL::TimelineSequence<TL::BarsBeats> sequence;
    for (const Beat& b : beats) {
        TL::BarsBeats element;
        element.tick = b.tick;
        element.beat = b.beat;
        element.set_bar_number(b.barLabel);
        sequence.push_back(element);
    }
    return sequence;
}

struct BeatOfBar {
    std::string label;
    uint32_t tick;
    bool operator==(const BeatOfBar&) const = default;
};

struct Bar {
    std::string label;
    uint32_t firstTick;
    std::vector<BeatOfBar> beats;
    bool operator==(const Bar&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. A bar "1"
// from tick 0 with two beats prints as "1@0 [ 1:0 2:480 ]".
void PrintTo(const Bar& bar, std::ostream* os)
{
    *os << bar.label << "@" << bar.firstTick << " [";
    for (const BeatOfBar& b : bar.beats)
        *os << " " << b.label << ":" << b.tick;
    *os << " ]";
}

std::vector<Bar> Bars(const BarsBeatsEventSequence& index)
{
    std::vector<Bar> bars;
    for (size_t i = 0; i < index.GetBarCount(); ++i) {
        const BarRecord record = index.GetBar(i);
        Bar bar{record.GetLabel(), record.GetFirstTick(), {}};
        for (size_t b = 0; b < record.GetBeatCount(); ++b) {
            // The tick is looked up by label and not by position, so beats with the same label
            // read back the same tick. Beats numbered 2 at ticks 240 and 480 give "2" with 480
            // twice.
            const std::string label = record.GetBeatLabel(b);
            bar.beats.push_back({label, record.GetBeatTick(label)});
        }
        bars.push_back(bar);
    }
    return bars;
}

struct BarsCase {
    const char* name;
    std::vector<Beat> beats;
    std::vector<Bar> bars;
};

TEST(BarsBeatsEventSequence, GroupsBeatsIntoBarsInSongOrder)
{
    // In the pick-up case the beats before the first beat 1 form a bar of their own. It is
    // labelled "Unk" whatever their bar label was, and it starts at tick 0 although its first beat
    // is at 960.
    const std::vector<BarsCase> cases = {
        {"no beats", {}, {}},
        {"two bars",
         {{0, 1, "1"}, {480, 2, "1"}, {960, 3, "1"}, {1440, 4, "1"}, {1920, 1, "2"}, {2400, 2, "2"}},
         {{"1", 0, {{"1", 0}, {"2", 480}, {"3", 960}, {"4", 1440}}},
          {"2", 1920, {{"1", 1920}, {"2", 2400}}}}},
        {"pick-up beats before the first bar line",
         {{960, 3, "0"}, {1440, 4, "0"}, {1920, 1, "1"}, {2400, 2, "1"}},
         {{"Unk", 0, {{"3", 960}, {"4", 1440}}}, {"1", 1920, {{"1", 1920}, {"2", 2400}}}}},
        {"bar labels are kept as they are",
         {{3840, 1, "12A"}, {4320, 2, "12A"}, {4800, 1, "13"}},
         {{"12A", 3840, {{"1", 3840}, {"2", 4320}}}, {"13", 4800, {{"1", 4800}}}}},
        {"a repeated beat number is listed twice and keeps the later tick",
         {{0, 1, "1"}, {240, 2, "1"}, {480, 2, "1"}},
         {{"1", 0, {{"1", 0}, {"2", 480}, {"2", 480}}}}},
    };
    for (const BarsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bars(BarsBeatsEventSequence(Sequence(c.beats))), c.bars);
    }
}

TEST(BarsBeatsEventSequence, RefusesTwoBarLinesAtOneTick)
{
    // Beat 1 opens a bar, so the last two entries would start bars "2" and "3" at the same tick,
    // 960.
    const auto sequence = Sequence({{0, 1, "1"}, {480, 2, "1"}, {960, 1, "2"}, {960, 1, "3"}});
    try {
        BarsBeatsEventSequence index(sequence);
        // Reached only when the constructor accepts the sequence; without it a missing exception
        // would pass unnoticed.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "barBeat with duplicate tick index.");
    }
}

TEST(BarsBeatsEventSequence, PositionsAndLabelsOutOfRangeThrow)
{
    // One bar with two beats, so bar 1 and beat position 2 are each the first value past the end,
    // and "3" is a label the bar does not have.
    const BarsBeatsEventSequence index(Sequence({{0, 1, "1"}, {480, 2, "1"}}));
    EXPECT_THROW(index.GetBar(1), std::out_of_range);
    const BarRecord bar = index.GetBar(0);
    EXPECT_THROW(bar.GetBeatTick("3"), std::out_of_range);
    EXPECT_THROW(bar.GetBeatLabel(2), std::out_of_range);
}

// The two middle fields are beat indices counted over the whole song, while nearest is a tick.
struct SearchCase {
    uint32_t tick;
    size_t atOrBefore;
    size_t atOrAfter;
    uint32_t nearest;
};

TEST(BarsBeatsEventSequence, FindsTheNearestBeat)
{
    // Beats 480 and 960 are 480 apart, so 720 is 240 from both and the tie goes to the earlier. At
    // 721 the distances are 241 and 239, and the later one wins. There are four beats, so an index
    // of 4 is one past the last.
    const BarsBeatsEventSequence index(
        Sequence({{480, 1, "1"}, {960, 2, "1"}, {1440, 3, "1"}, {1920, 1, "2"}}));
    // At the top of the tick range, arithmetic that wrapped round could pick an early beat; the
    // answer has to stay 1920.
    constexpr uint32_t kLatestTick = std::numeric_limits<uint32_t>::max();
    const std::vector<SearchCase> cases = {
        {0, 0, 0, 480},     // before the first beat
        {480, 0, 0, 480},   // on the first beat
        {700, 0, 1, 480},   // nearer the earlier beat
        {720, 0, 1, 480},   // half way: the earlier beat
        {721, 0, 1, 960},   // nearer the later beat
        {1440, 2, 2, 1440}, // on a beat
        {1919, 2, 3, 1920}, // just before the last beat
        {1920, 4, 3, 1920}, // on the last beat: nothing lies after it
        {5000, 4, 4, 1920}, // after the last beat
        {kLatestTick, 4, 4, 1920},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.tick);
        EXPECT_EQ(index.FindBeatAtOrBefore(c.tick), c.atOrBefore);
        EXPECT_EQ(index.FindBeatAtOrAfter(c.tick), c.atOrAfter);
        EXPECT_EQ(index.GetNearestBeatTick(c.tick), c.nearest);
    }
}

TEST(BarsBeatsEventSequence, WithoutBeatsNearestBeatIsZero)
{
    // The extra parentheses keep this from being parsed as the declaration of a function named
    // index.
    const BarsBeatsEventSequence index((TL::TimelineSequence<TL::BarsBeats>()));
    EXPECT_EQ(index.GetBarCount(), 0u);
    // With no beats each search gives 0, which is also a valid index and tick, so a caller has to
    // look at the bar count to tell the two apart.
    for (uint32_t tick : {0u, 480u, std::numeric_limits<uint32_t>::max()}) {
        EXPECT_EQ(index.GetNearestBeatTick(tick), 0u);
        EXPECT_EQ(index.FindBeatAtOrBefore(tick), 0u);
        EXPECT_EQ(index.FindBeatAtOrAfter(tick), 0u);
    }
}

} // namespace
