/*
 * Checks an ordering for song numbers in which runs of digits compare by value and other
 * characters by byte. Each pair is tried both ways and against itself, as sorting and maps need a
 * strict order.
 */
#include "kit/numeric_string_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

TEST(NumericStringCompare, OrdersTable)
{
    const kit::NumericStringCompare less;
    // "1.9" precedes "1.10" because 9 is less than 10. The twenty-digit value does not fit 64
    // bits, and \xc3 must rank above \x7f, so bytes count as unsigned.
    const std::pair<std::string, std::string> ordered[] = {
        {"2", "10"},
        {"1.9", "1.10"},
        {"12", "12a"},
        {"1", "01"},
        {"9a", "10"},
        {"A", "a"},
        {"", "0"},
        {"99999999999999999999", "100000000000000000000"},
        {"5 Finale", "10 Overture"},
        {"2b", "2c"},
        {"x\x7f", "x\xc3\xa9"},
    };
    for (const auto& [a, b] : ordered) {
        SCOPED_TRACE(a + " < " + b);
        EXPECT_TRUE(less(a, b));
        EXPECT_FALSE(less(b, a));
        EXPECT_FALSE(less(a, a));
    }
}

TEST(NumericStringCompare, LeadingZerosNeverMergeMapKeys)
{
    std::map<std::string, int, kit::NumericStringCompare> songs{{"1", 1}, {"01", 2}, {"001", 3}, {"2", 4}};
    EXPECT_EQ(songs.size(), 4u);
}

TEST(NumericStringCompare, SortsSongNumbers)
{
    std::vector<std::string> songs{"10", "2", "1a", "1", "11", "3.1", "3.10", "3.2"};
    std::sort(songs.begin(), songs.end(), kit::NumericStringCompare{});
    EXPECT_EQ(songs, (std::vector<std::string>{"1", "1a", "2", "3.1", "3.2", "3.10", "10", "11"}));
}

} // namespace
