/*
 * Turns a name into text that fits into one part of an OSC address: ASCII capitals become lower
 * case, and listed punctuation, spaces and bytes outside ASCII become underscores.
 */
#include "vesk_osc/NormalizeOscName.h"

#include <string_view>

namespace vesk::osc {

std::string NormalizeOscName(const std::string& name)
{
    static constexpr std::string_view replaced = "#,* /?[]{}";
    std::string result;
    result.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // This works on bytes, so a two-byte UTF-8 letter gives two underscores, and different
        // names can end up equal.
        if (byte >= 0x80 || replaced.find(c) != std::string_view::npos)
            result += '_';
        else if (c >= 'A' && c <= 'Z')
            result += static_cast<char>(c - 'A' + 'a');
        else
            result += c;
    }
    return result;
}

} // namespace vesk::osc
