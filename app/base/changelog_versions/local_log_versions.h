#pragma once

// Searches of the show folder's change-log files, named <show>-<major>.<minor>.logdata. Only
// files whose name ends with ".logdata" (exact case) count; they are read in name order, so the
// outcome never depends on the file system's listing order, and only the file name is parsed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vesk::qt {

// A version as the web service and the folder searches count it: 8 bits each.
struct LogVersion {
    uint8_t major = 0;
    uint8_t minor = 0;

    auto operator<=>(const LogVersion&) const = default;
};

// The ".logdata" files of the folder, file names only, sorted by name.
std::vector<std::string> LocalLogFileNames(const std::filesystem::path& showFolder);

// The greatest version read from the file names; nothing when no name has a "-" followed by
// "major.minor" before its extension. A number that is not one reads as 0; numbers keep 8 bits.
std::optional<LogVersion> NewestLocalLogVersion(const std::filesystem::path& showFolder);

// The file name of the newest version (compared number by number, 1.10 above 1.9); of two files
// of one version the later by name. Empty when there is none.
std::string NewestLocalLogFileName(const std::filesystem::path& showFolder);

// The file whose name ends with "-" + version text + ".logdata" ("1.2" does not pick
// "Show-11.2.logdata"); the first by name, empty when there is none.
std::string LocalLogFileOfVersion(const std::filesystem::path& showFolder, const std::string& versionText);

} // namespace vesk::qt
