#pragma once

#include <string>

namespace kit {

// printf-style formatting into a string of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace kit
