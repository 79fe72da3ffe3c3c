/*
 * Reads single OSC values from raw bytes: padded, zero-terminated strings and four-byte big-endian
 * numbers. The readers compare what they need with the bytes remaining, and report in used how far
 * the caller must advance. Short or malformed data throws and leaves used unchanged.
 */
#include "vesk_osc/OscWireReader.h"

#include <bit>
#include <stdexcept>

namespace vesk::osc {

namespace {

// Needs four readable bytes, which its callers check. Going through unsigned char prevents sign
// extension of bytes from 0x80 up, and the shifts work on any host byte order: 00 00 01 02 gives
// 258.
std::uint32_t ReadBigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

} // namespace

std::string ReadOscString(const char* bytes, std::size_t remaining, std::size_t& used)
{
    // A plain scan: OSC strings are short, where memchr's set-up dominates.
    std::size_t nul = 0;
    while (nul < remaining && bytes[nul] != '\0')
        ++nul;
    if (nul == remaining)
        throw std::runtime_error("OSC string is larger than buffer during read of null terminator.");
    std::string text(bytes, nul);
    // Padding is counted from the start of this string, so the string must itself begin on a
    // multiple of 4. "abc" ends at 4 and needs none; "abcd" needs zeros at 5, 6 and 7 and uses 8
    // bytes.
    std::size_t k = nul + 1;
    for (; k % 4 != 0; ++k) {
        // Tested before the byte is looked at, so the scan stays inside the buffer.
        if (k == remaining)
            throw std::runtime_error("The OSC string " + text + " is larger than buffer while zero padding.");
        if (bytes[k] != '\0')
            throw std::runtime_error("The OSC string " + text +
                                     " does not contain proper pad to extend the string to a multiple of 4.");
    }
    used = k;
    return text;
}

std::unique_ptr<OscParam> ReadOscParam(OscParamType type, const char* bytes, std::size_t remaining,
                                       std::size_t& used)
{
    switch (type) {
    case OscParamType::Int32:
        if (remaining < 4)
            throw std::runtime_error("Cannot read OSC Param of type int32 in less than four bytes.");
        used = 4;
        return std::make_unique<OscInt32>(static_cast<std::int32_t>(ReadBigEndian32(bytes)));
    case OscParamType::Float32:
        if (remaining < 4)
            throw std::runtime_error("Cannot read OSC Param of type float32 in less than four bytes.");
        used = 4;
        // The bits are reinterpreted, not converted: 3F 00 00 00 gives 0.5.
        return std::make_unique<OscFloat32>(std::bit_cast<float>(ReadBigEndian32(bytes)));
    case OscParamType::String:
        return std::make_unique<OscString>(ReadOscString(bytes, remaining, used));
    // A blob ends here as well as an unknown type, and the exception gives up the whole message,
    // not just this argument.
    default:
        throw std::runtime_error("Unsupported or unknown OSC Type.");
    }
}

} // namespace vesk::osc
