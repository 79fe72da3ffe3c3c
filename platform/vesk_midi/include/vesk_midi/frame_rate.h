#pragma once

#include <string>
#include <vector>

// Time-code frame rates; the values are stored in the time-code settings file.
enum FrameRate : unsigned char { FR_24 = 0, FR_25 = 1, FR_2997_DROP = 2, FR_30 = 3 };

// "24", "25", "29.97 drop", "30"; std::invalid_argument for a value outside FrameRate.
std::string ConvertFrameRateToString(FrameRate rate);
// The inverse; std::invalid_argument for any other text.
FrameRate ConvertStringToFrameRate(const std::string& text);
bool IsValidFrameRate(unsigned value);

namespace midi_commands {
// The texts of every FrameRate, in value order.
extern const std::vector<std::string> frameRateStrings;
} // namespace midi_commands
