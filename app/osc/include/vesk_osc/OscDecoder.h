#pragma once

#include "vesk_osc/OscMessage.h"

#include <cstddef>

namespace vesk::osc {

// Decodes one OSC 1.0 message (bundles refused). `consumed` receives the bytes read;
// bytes behind the message are ignored. Throws std::runtime_error on malformed input.
OscMessage DecodeOscMessage(const char* bytes, std::size_t length, std::size_t& consumed);

} // namespace vesk::osc
