#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace codes {
// Display name of each change-log event kind, by event code.
extern const std::map<uint8_t, std::string> editNameByVeskEventCode;

// The table's name for a code, or "" when the code has none (never inserts).
std::string EditNameOrEmpty(uint8_t code);
} // namespace codes

namespace std_midi::sb {
// Channel-message status bytes (high nibble, channel 0) and their names.
extern const std::map<uint8_t, std::string> status_names;
} // namespace std_midi::sb
