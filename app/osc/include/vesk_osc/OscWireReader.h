#pragma once

#include "vesk_osc/OscParam.h"

#include <cstddef>
#include <memory>
#include <string>

namespace vesk::osc {

// Reads a NUL-terminated, 4-byte padded OSC string from `remaining` bytes.
// Sets `used` to the bytes taken; throws std::runtime_error. Never reads past the bytes.
std::string ReadOscString(const char* bytes, std::size_t remaining, std::size_t& used);

// Reads one argument of the given type; only Int32, Float32 and String are supported.
std::unique_ptr<OscParam> ReadOscParam(OscParamType type, const char* bytes, std::size_t remaining,
                                       std::size_t& used);

} // namespace vesk::osc
