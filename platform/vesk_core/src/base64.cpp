/*
 * Turns base64 text into bytes in one pass, looking each character up in a table built at compile
 * time. Digits gather in a 24-bit group that is written out as three bytes when four have arrived;
 * the checks after the loop settle a partial last group.
 */
#include "base64.h"

#include <array>
#include <stdexcept>

namespace vesk_midi::showdata {
namespace {

constexpr uint8_t kWhitespace = 0xFE;
// Both markers lie above 63, so they cannot be mistaken for a digit value.
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable()
{
    std::array<uint8_t, 256> table{};
    table.fill(kInvalid);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (uint8_t i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(alphabet[i])] = i;
    for (char c : {' ', '\t', '\r', '\n'})
        table[static_cast<uint8_t>(c)] = kWhitespace;
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

} // namespace

std::vector<uint8_t> DecodeBase64(std::string_view text)
{
    // Upper bound, trimmed at the end: whitespace and padding are counted too, and the extra 3
    // covers a partial group. Six digits reserve 6 bytes and use 4.
    std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
    uint8_t* next = out.data();
    uint32_t group = 0;
    int filled = 0;
    size_t padding = 0;
    for (char c : text) {
        const uint8_t v = kDecode[static_cast<uint8_t>(c)];
        if (v == kWhitespace)
            continue;
        // Must precede the kInvalid test, since '=' has no entry of its own in the table.
        if (c == '=') {
            ++padding;
            continue;
        }
        if (v == kInvalid)
            throw std::runtime_error("invalid character in base64 text");
        if (padding > 0)
            throw std::runtime_error("base64 data after padding");
        group = (group << 6) | v;
        if (++filled == 4) {
            *next++ = static_cast<uint8_t>(group >> 16);
            *next++ = static_cast<uint8_t>(group >> 8);
            *next++ = static_cast<uint8_t>(group);
            group = 0;
            filled = 0;
        }
    }
    // A single leftover digit carries 6 bits, less than a byte. Padding, when present, must fill
    // the group to four, as in "QQ==" with 2 digits and 2 signs.
    if (filled == 1 || padding > 2 || (padding > 0 && filled + padding != 4))
        throw std::runtime_error("base64 text of invalid length");
    // Two digits hold 12 bits and three hold 18; the shifts drop the 4 or 2 surplus low bits. "QQ"
    // gives 1040, and 1040 >> 4 is 65, 'A'.
    if (filled == 2) {
        *next++ = static_cast<uint8_t>(group >> 4);
    } else if (filled == 3) {
        *next++ = static_cast<uint8_t>(group >> 10);
        *next++ = static_cast<uint8_t>(group >> 2);
    }
    out.resize(static_cast<size_t>(next - out.data()));
    return out;
}

} // namespace vesk_midi::showdata
