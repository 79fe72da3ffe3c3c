/*
 * Checks the two name-to-program maps, one for melodic instruments and one for drum kits, by their
 * size, their order and a few sample entries. Both are maps keyed by name, so iteration gives the
 * order by name, and Programs drops the names to show whether any number is used twice.
 */
#include <set>

#include <gtest/gtest.h>

#include "mixer/gm_program_names.h"

using vesk::qt::GmDrumKitsByName;
using vesk::qt::GmInstrumentsByName;

namespace {

std::set<int> Programs(const std::map<QString, int>& byName)
{
    std::set<int> programs;
    for (const auto& [name, program] : byName)
        programs.insert(program);
    return programs;
}

TEST(GmProgramNames, InstrumentsCoverEveryProgramOnceInNameOrder)
{
    const std::map<QString, int> instruments = GmInstrumentsByName();
    ASSERT_EQ(instruments.size(), 128u);
    // 128 distinct numbers with 0 as the lowest and 127 as the highest leave no gap and no
    // duplicate.
    const std::set<int> programs = Programs(instruments);
    EXPECT_EQ(programs.size(), 128u);
    EXPECT_EQ(*programs.begin(), 0);
    EXPECT_EQ(*programs.rbegin(), 127);

    const std::vector<std::pair<QString, int>> firstThree(instruments.begin(),
                                                          std::next(instruments.begin(), 3));
    const std::vector<std::pair<QString, int>> expected = {
        {"Accordion", 21}, {"Acoustic Bass", 32}, {"Acoustic Grand Piano", 0}};
    EXPECT_EQ(firstThree, expected);
    EXPECT_EQ(instruments.rbegin()->first, "Xylophone");
    EXPECT_EQ(instruments.at("Gunshot"), 127);
    EXPECT_EQ(instruments.at("Lead 8 (Bass + Lead)"), 87);
}

TEST(GmProgramNames, DrumKitsInNameOrder)
{
    const std::map<QString, int> kits = GmDrumKitsByName();
    ASSERT_EQ(kits.size(), 11u);
    EXPECT_EQ(kits.begin()->first, "808/909 Drums");
    EXPECT_EQ(kits.begin()->second, 25);
    // A name sorts before a longer one that begins with it, so "Standard Drums" precedes "Standard
    // Drums 2".
    EXPECT_EQ(std::prev(kits.end(), 2)->first, "Standard Drums");
    EXPECT_EQ(kits.rbegin()->first, "Standard Drums 2");
    EXPECT_EQ(kits.at("SFX Kit"), 56);
}

} // namespace
