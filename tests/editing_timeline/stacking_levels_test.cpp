/*
 * Pins down the level each extent gets: 0 when it overlaps no earlier one, otherwise one above the
 * highest earlier one it overlaps, with the results in the order the extents were given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "timeline/stacking_levels.h"

namespace vesk::qt {
namespace {

TEST(StackingLevelsTest, EachItemLiesAboveTheEarlierOnesItOverlaps)
{
    struct Case {
        const char* name;
        std::vector<StackExtent> extents;
        std::vector<int> levels;
    };
    // An extent stops short of its end, so {0, 10} and {10, 20} do not overlap. In the long-item
    // case {35, 45} overlaps {0, 100} at level 0 and {30, 40} at level 1, so it gets 2.
    const std::vector<Case> cases{
        {"none", {}, {}},
        {"apart, touching edges", {{0, 10}, {10, 20}, {30, 40}}, {0, 0, 0}},
        {"a chain", {{0, 10}, {5, 15}, {12, 20}}, {0, 1, 2}},
        {"given out of order", {{12, 20}, {0, 10}, {5, 15}}, {2, 0, 1}},
        {"the same columns: later above", {{5, 9}, {5, 9}}, {0, 1}},
        {"a long item under short ones that part", {{0, 100}, {10, 20}, {30, 40}, {35, 45}}, {0, 1, 1, 2}},
        {"below the highest it overlaps", {{0, 50}, {10, 60}, {55, 70}}, {0, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StackingLevels(c.extents), c.levels) << c.name;
}

// Items that overlap nothing keep their levels however far they move together, so the lane's
// drawing order stays as it was.
TEST(StackingLevelsTest, AShiftOfEveryItemKeepsTheLevels)
{
    const std::vector<StackExtent> before{{0, 10}, {5, 15}, {40, 50}, {60, 70}};
    std::vector<StackExtent> after = before;
    for (StackExtent& extent : after) {
        extent.first += 1000;
        extent.end += 1000;
    }
    EXPECT_EQ(StackingLevels(after), StackingLevels(before));
}

} // namespace
} // namespace vesk::qt
