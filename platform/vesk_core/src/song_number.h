#pragma once

#include <string>

namespace vesk_midi::showdata {

// The form under which song numbers count as the same: lower case, leading zeros of digit runs
// removed ("Song 07A" and "song 7a" agree).
std::string LooseSongNumber(const std::string& number);

} // namespace vesk_midi::showdata
