#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk_midi::showdata {

// Decodes standard base64 (padding optional, ASCII whitespace ignored); std::runtime_error for
// any other character or misplaced padding.
std::vector<uint8_t> DecodeBase64(std::string_view text);

} // namespace vesk_midi::showdata
