/*
 * Makes text fit to print: printable ASCII and valid UTF-8 characters from U+00A0 up pass
 * unchanged, and every other byte becomes \x with two hex digits. The loop takes one character at
 * a time off the front and asks the UTF-8 check how long a multi-byte one is.
 */
#include "vesk_osc/EscapeNonPrintable.h"

#include <cstdint>

namespace vesk::osc {

namespace {

// Length of the valid UTF-8 character at the start of `text` that is not a C1 control, else 0.
std::size_t PrintableUtf8Length(std::string_view text)
{
    // The text must not be empty; the loop that calls this guarantees it.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    // C0 and C1 could only begin overlong forms, and leads above F4 lie past U+10FFFF, so they are
    // refused like stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length: E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        codePoint >= smallest[length] && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
    return valid && codePoint >= 0xA0 ? length : 0;
}

} // namespace

std::string EscapeNonPrintable(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = 1;
        if (byte >= 0x20 && byte < 0x7F) {
            result += text[0];
        } else if (byte >= 0x80 && (length = PrintableUtf8Length(text)) != 0) {
            result.append(text.substr(0, length));
        } else {
            // The failed check has set length to 0, and without this reset the loop would never
            // advance. Only one byte is escaped, so a valid character right after it is still
            // recognised.
            length = 1;
            result += "\\x";
            result += hex[byte >> 4];
            result += hex[byte & 0x0F];
        }
        text.remove_prefix(length);
    }
    return result;
}

} // namespace vesk::osc
