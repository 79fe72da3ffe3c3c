/*
 * Converts between FrameRate values and their texts through one table. An enum value is also the
 * index of its text, so the table must keep the order of the enum without gaps.
 */
#include "vesk_midi/frame_rate.h"

#include <algorithm>
#include <stdexcept>

namespace midi_commands {

const std::vector<std::string> frameRateStrings = {"24", "25", "29.97 drop", "30"};

} // namespace midi_commands

bool IsValidFrameRate(unsigned value)
{
    return value < midi_commands::frameRateStrings.size();
}

std::string ConvertFrameRateToString(FrameRate rate)
{
    if (!IsValidFrameRate(rate))
        throw std::invalid_argument("Unknown frame rate " + std::to_string(static_cast<unsigned>(rate)));
    return midi_commands::frameRateStrings[rate];
}

FrameRate ConvertStringToFrameRate(const std::string& text)
{
    const auto& texts = midi_commands::frameRateStrings;
    const auto found = std::find(texts.begin(), texts.end(), text);
    if (found == texts.end())
        throw std::invalid_argument("Unknown frame rate \"" + text + "\"");
    // "29.97 drop" is found at index 2, which is the value of FR_2997_DROP.
    return static_cast<FrameRate>(found - texts.begin());
}
