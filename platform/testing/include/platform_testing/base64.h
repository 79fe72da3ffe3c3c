#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vesk::fixtures {

// Standard base64 with padding, as show data carries MIDI files.
std::string Base64(std::span<const uint8_t> bytes);

} // namespace vesk::fixtures
