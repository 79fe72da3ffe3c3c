#pragma once

#include <cstdint>
#include <string>

namespace cmn {

// A change-log version, written "major.minor" ("1.10").
struct VESKVersion {
    uint16_t major_version = 0;
    uint16_t minor_version = 0;

    VESKVersion() = default;
    VESKVersion(uint16_t ma, uint16_t mi);

    std::string GetAsString() const;
    // Reads "M.m" ("M" alone is "M.0"); an unreadable part reads as 0. Never throws.
    void SetWithString(const std::string& text);

    bool operator<(const VESKVersion& other) const;
    bool operator==(const VESKVersion& other) const;
};

// Orders versions parsed from text, as SetWithString reads them.
class FileVersion {
public:
    FileVersion();
    explicit FileVersion(const std::string& text);

    const VESKVersion& Get() const;

    bool operator<(const FileVersion& other) const;
    bool operator>(const FileVersion& other) const;
    bool operator<=(const FileVersion& other) const;
    bool operator>=(const FileVersion& other) const;
    bool operator==(const FileVersion& other) const;
    bool operator!=(const FileVersion& other) const;

private:
    VESKVersion version_;
};

} // namespace cmn
