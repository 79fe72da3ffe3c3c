/*
 * Checks that frame rates and their texts convert both ways, that the published list keeps the
 * table's order, and that unknown rates and texts throw std::invalid_argument.
 */
#include <gtest/gtest.h>

#include "platform_testing/temp_folder.h"
#include "vesk_midi/frame_rate.h"
#include "vesk_midi/midi_time_code_controller.h"

namespace {

TEST(FrameRateTest, TextsMatchTheRatesBothWays)
{
    const std::pair<FrameRate, const char*> table[] = {
        {FR_24, "24"}, {FR_25, "25"}, {FR_2997_DROP, "29.97 drop"}, {FR_30, "30"}};
    std::vector<std::string> inOrder;
    for (const auto& [rate, text] : table) {
        EXPECT_EQ(ConvertFrameRateToString(rate), text);
        EXPECT_EQ(ConvertStringToFrameRate(text), rate) << text;
        inOrder.push_back(text);
    }
    EXPECT_EQ(midi_commands::frameRateStrings, inOrder);
}

TEST(FrameRateTest, UnknownRatesAndTextsAreRefused)
{
    // The text must match exactly: a trailing space or a missing "drop" is enough to be refused.
    for (const char* text : {"", "29.97", "30 ", "25fps", "drop"})
        EXPECT_THROW(ConvertStringToFrameRate(text), std::invalid_argument) << text;
    EXPECT_THROW(ConvertFrameRateToString(static_cast<FrameRate>(4)), std::invalid_argument);

    vesk::fixtures::TempFolder folder;
    MidiTimeCodeController timeCode(folder / "midiTimeCodeSettings");
    EXPECT_THROW(timeCode.SetFrameRate(static_cast<FrameRate>(7)), std::invalid_argument);
    // The refused rate changes nothing; 25 is what a controller starts with in an empty folder.
    EXPECT_EQ(timeCode.GetFrameRate(), FR_25);
}

} // namespace
