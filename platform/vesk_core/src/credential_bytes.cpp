/*
 * Converts credential bytes from and to hexadecimal text, two digits per byte with the high half
 * first. Input may use either letter case, while output is lower case. Empty text gives an empty
 * credential.
 */
#include <stdexcept>

#include "vesk_core/core_types.h"

namespace vesk::core {

namespace {

// Returns -1 for a character that is no hex digit, which lets FromHex test both halves before
// combining them.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

CredentialBytes::CredentialBytes(const DataVector& bytes)
    : bytes_(bytes)
{
}

CredentialBytes CredentialBytes::FromHex(const std::string& hex)
{
    // The message never repeats the text: it is a secret.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("Credential text has an odd number of hex digits");
    DataVector bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            throw std::invalid_argument("Credential text is not hexadecimal");
        // For "3f" high is 3 and low is 15, so the byte is 3 * 16 + 15 = 63.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return CredentialBytes(bytes);
}

bool CredentialBytes::empty() const
{
    return bytes_.empty();
}

const DataVector& CredentialBytes::bytes() const
{
    return bytes_;
}

std::string CredentialBytes::ToHexString() const
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes_.size() * 2);
    for (uint8_t byte : bytes_) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0f]);
    }
    return hex;
}

} // namespace vesk::core
