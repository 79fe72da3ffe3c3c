/*
 * Runs MakeUniqueName over a table of wanted and already taken names and compares each result with
 * the one expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output_paths/unique_path_name.h"

namespace {

TEST(UniquePathName, CountsTheNameAndItsNumberedCopiesLiterally)
{
    struct Case {
        std::string name;
        std::vector<std::string> taken;
        std::string expected;
    };
    // The next number is one above the highest taken, not the first gap: "Piano 3" alone gives
    // "Piano 4". A tab may stand before the number, but two spaces, other case or trailing text
    // don't match, and a number too large to hold is ignored.
    const std::vector<Case> cases = {
        {"Piano", {}, "Piano"},
        {"Piano", {"Drums"}, "Piano"},
        {"Piano", {"Piano"}, "Piano 2"},
        {"Piano", {"Piano", "Piano 2"}, "Piano 3"},
        {"Piano", {"Piano 3"}, "Piano 4"},
        {"Piano", {"Piano", "Piano 3"}, "Piano 4"},
        {"Piano", {"Piano 3", "Piano"}, "Piano 4"},
        {"Piano", {"Piano\t7"}, "Piano 8"},
        {"Piano", {"Piano X", "Pianos", "Piano 2b", "Piano  2", "piano", "Piano "}, "Piano"},
        {"Piano", {"Grand Piano 5"}, "Piano"},
        {"Piano", {"Piano 99999999999999999999999"}, "Piano"},
        {"Pit (left)", {"Pit (left)"}, "Pit (left) 2"},
        {"Pit (", {"Pit (", "Pit ( 4"}, "Pit ( 5"},
        {"[a-z]+", {"[a-z]+ 2", "b 3"}, "[a-z]+ 3"},
        {"C++", {"C++", "C+ 9"}, "C++ 2"},
        {"a.b", {"axb"}, "a.b"},
        {"", {""}, " 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vesk::qt::MakeUniqueName(c.name, c.taken), c.expected);
    }
}

} // namespace
