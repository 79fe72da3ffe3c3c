/*
 * Tables of inputs and expected results pin down the conversions between song ticks and the
 * timeline's horizontal units, at 25 ticks to a unit. Ticks become units by rounding down and
 * units become ticks by multiplying, so a round trip can lose up to 24 ticks. Playhead, view jump
 * and click use the same scale, each with its own rule at the edges.
 */
#include <gtest/gtest.h>

#include <optional>

#include "timeline/timeline_units.h"

namespace vesk::qt::timeline_units {
namespace {

TEST(TimelineUnitsTest, ItemPositionsAndWidthsAreWholeUnitsOfTwentyFiveTicks)
{
    struct Case {
        uint32_t ticks;
        unsigned units;
    };
    for (const Case& c :
         {Case{0, 0}, {24, 0}, {25, 1}, {49, 1}, {480, 19}, {1920, 76}, {4294967295u, 171798691}})
        EXPECT_EQ(UnitOfTick(c.ticks), c.units) << c.ticks;
}

TEST(TimelineUnitsTest, ContentWidthLeavesTwoHundredUnitsAfterTheSong)
{
    EXPECT_DOUBLE_EQ(BaseWidth(0), 200.0);
    EXPECT_DOUBLE_EQ(BaseWidth(7680), 507.2);
    EXPECT_DOUBLE_EQ(BaseWidth(7690), 507.6);
}

TEST(TimelineUnitsTest, DraggedUnitsBecomeTicks)
{
    struct Case {
        int units;
        int ticks;
    };
    for (const Case& c : {Case{0, 0}, {1, 25}, {77, 1925}, {-3, -75}})
        EXPECT_EQ(TicksOfUnits(c.units), c.ticks) << c.units;
}

TEST(TimelineUnitsTest, PlayheadSitsEightTicksEarlyButNeverBeforeTheStart)
{
    struct Case {
        int tick;
        int units;
    };
    // Eight ticks come off before the division: 33 gives 25 / 25 = 1 and 488 gives 480 / 25 = 19,
    // while 7 gives 0 and not a negative unit.
    for (const Case& c : {Case{0, 0}, {7, 0}, {8, 0}, {33, 1}, {488, 19}, {1928, 76}})
        EXPECT_EQ(PlayheadBasePosition(c.tick), c.units) << c.tick;
}

// Both ends count as inside the view. Outside it the jump is the tick / 25 rounded down, so 5001
// gives 200.
TEST(TimelineUnitsTest, ViewJumpsToThePlayheadOnlyWhenItLeavesTheView)
{
    struct Case {
        int tick;
        std::optional<int> jump;
    };
    // The view shows ticks 1000 to 5000.
    for (const Case& c : {Case{1000, std::nullopt},
                          {3000, std::nullopt},
                          {5000, std::nullopt},
                          {5001, 200},
                          {9990, 399},
                          {999, 39},
                          {0, 0}})
        EXPECT_EQ(ViewJumpForPlayhead(c.tick, 1000, 5000), c.jump) << c.tick;
}

TEST(TimelineUnitsTest, ClickedPositionIsHeldInsideTheSong)
{
    struct Case {
        int x;
        uint32_t songLength;
        uint32_t tick;
    };
    // Units times 25, then held between 0 and the song's length: 307 gives 7675, while 308 would
    // give 7700 and is cut to 7680.
    for (const Case& c : {Case{0, 7680, 0},
                          {-1, 7680, 0},
                          {-5000, 7680, 0},
                          {10, 7680, 250},
                          {307, 7680, 7675},
                          {308, 7680, 7680},
                          {100000, 7680, 7680},
                          {10, 0, 0}})
        EXPECT_EQ(ClickedTick(c.x, c.songLength), c.tick) << c.x;
}

} // namespace
} // namespace vesk::qt::timeline_units
