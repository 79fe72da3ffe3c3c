/*
 * Checks the choice that keeps items from piling up on the same columns: among candidates of one
 * kind with equal first and last columns, one is shown. The lowest rank wins, and the earliest
 * among equals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "timeline/column_choice.h"

namespace vesk::qt {
namespace {

TEST(ColumnChoiceTest, OneItemOfAKindShowsOnTheSameColumnsAndTheLowestRankWins)
{
    struct Case {
        const char* name;
        std::vector<ColumnCandidate> candidates;
        std::vector<bool> shown;
    };
    // A candidate lists its kind, first column, last column and rank. In the last case column 1
    // holds ranks 2, 2 and 0, so the third of them shows, although it comes last.
    const std::vector<Case> cases{
        {"none", {}, {}},
        {"apart", {{0, 1, 1, 2}, {0, 2, 2, 2}}, {true, true}},
        {"the earliest of equals", {{0, 5, 5, 2}, {0, 5, 5, 2}, {0, 5, 5, 2}}, {true, false, false}},
        {"a lower rank wins",
         {{0, 5, 5, 2}, {0, 5, 5, 1}, {0, 5, 5, 0}, {0, 5, 5, 1}},
         {false, false, true, false}},
        {"other kinds share a column", {{0, 5, 5, 2}, {1, 5, 5, 2}}, {true, true}},
        {"a wider region shows beside a narrow one",
         {{0, 5, 5, 2}, {0, 5, 9, 2}, {0, 5, 9, 2}},
         {true, true, false}},
        {"many piled on few columns",
         {{0, 0, 0, 2}, {0, 0, 0, 2}, {0, 1, 1, 2}, {0, 1, 1, 2}, {0, 1, 1, 0}, {0, 2, 2, 2}},
         {true, false, false, false, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseOnePerColumn(c.candidates), c.shown) << c.name;
}

} // namespace
} // namespace vesk::qt
