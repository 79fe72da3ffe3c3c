/*
 * Formats twice: a measuring pass finds the length, then a second pass fills the string; an error
 * or empty result gives "".
 */
#include "kit/format.h"

#include <cstdarg>
#include <cstdio>

namespace kit {

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list measure;
    // vsnprintf uses up its argument list, so each pass needs its own.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    }
    va_end(args);
    return text;
}

} // namespace kit
