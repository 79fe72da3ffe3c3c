/*
 * Parses, prints and compares version numbers of two parts. FileVersion wraps a VESKVersion and
 * passes its comparisons on, deriving them from < and ==. Parsing reports no errors, so unreadable
 * text cannot be told from a real 0.
 */
#include "vesk_core/version.h"

#include <tuple>

namespace cmn {

namespace {

// Decimal digits only, at most 65535; anything else reads as 0.
uint16_t ParseVersionPart(const std::string& text)
{
    if (text.empty()) {
        return 0;
    }
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
        // Tested after each digit, so the next step computes at most 65535 * 10 + 9 = 655359 and
        // cannot overflow 32 bits.
        if (value > 0xFFFF) {
            return 0;
        }
    }
    return static_cast<uint16_t>(value);
}

} // namespace

VESKVersion::VESKVersion(uint16_t ma, uint16_t mi)
    : major_version(ma)
    , minor_version(mi)
{
}

std::string VESKVersion::GetAsString() const
{
    return std::to_string(major_version) + "." + std::to_string(minor_version);
}

// Splits at the first dot. "3" becomes 3.0 and "2.10" becomes 2 and 10, while "1.2.3" becomes 1.0,
// because its second part "2.3" is not all digits.
void VESKVersion::SetWithString(const std::string& text)
{
    const auto dot = text.find('.');
    if (dot == std::string::npos) {
        major_version = ParseVersionPart(text);
        minor_version = 0;
        return;
    }
    major_version = ParseVersionPart(text.substr(0, dot));
    minor_version = ParseVersionPart(text.substr(dot + 1));
}

bool VESKVersion::operator<(const VESKVersion& other) const
{
    // Compares the major parts and, if they are equal, the minor ones as numbers, so 2.9 comes
    // before 2.10.
    return std::tie(major_version, minor_version) < std::tie(other.major_version, other.minor_version);
}

bool VESKVersion::operator==(const VESKVersion& other) const
{
    return major_version == other.major_version && minor_version == other.minor_version;
}

FileVersion::FileVersion() = default;

FileVersion::FileVersion(const std::string& text)
{
    version_.SetWithString(text);
}

const VESKVersion& FileVersion::Get() const
{
    return version_;
}

bool FileVersion::operator<(const FileVersion& other) const
{
    return version_ < other.version_;
}
bool FileVersion::operator>(const FileVersion& other) const
{
    return other < *this;
}
bool FileVersion::operator<=(const FileVersion& other) const
{
    return !(other < *this);
}
bool FileVersion::operator>=(const FileVersion& other) const
{
    return !(*this < other);
}
bool FileVersion::operator==(const FileVersion& other) const
{
    return version_ == other.version_;
}
bool FileVersion::operator!=(const FileVersion& other) const
{
    return !(*this == other);
}

} // namespace cmn
