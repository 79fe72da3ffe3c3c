/*
 * Finds change-log files in a folder and picks among them by the version text in their names. Each
 * search starts from LocalLogFileNames, which lists the folder afresh and sorts the names, so
 * nothing is remembered between calls. VersionTextOf cuts the version out of a name; one search
 * then reduces it to an 8-bit pair, the other hands the whole text to cmn::FileVersion.
 */
#include "changelog_versions/local_log_versions.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "vesk_core/version.h"

namespace vesk::qt {

namespace {

constexpr std::string_view kLogExtension = ".logdata";

bool EndsWith(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// The text between the last "-" and the last "." of a file name; nothing when the "-" does not
// come first.
std::optional<std::string> VersionTextOf(const std::string& fileName)
{
    // The last dash and last dot count, so "My-Show-1.10.logdata" gives "1.10": dashes in the show
    // name do no harm, and the last dot is the one before the extension.
    const size_t dash = fileName.rfind('-');
    const size_t dot = fileName.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dash > dot)
        return std::nullopt;
    return fileName.substr(dash + 1, dot - dash - 1);
}

// A decimal number kept to 8 bits; text that is not a number reads as 0.
uint8_t EightBitNumber(const std::string& text)
{
    unsigned long value = 0;
    try {
        // stoul stops at the first character that is not a digit, so "2.3" reads as 2. It throws
        // when no number leads the text and also when the number is too large for unsigned long;
        // both end as 0.
        value = std::stoul(text);
    } catch (const std::exception&) {
        return 0;
    }
    // Only the low 8 bits stay: 255 is kept, 256 becomes 0 and 300 becomes 44.
    return static_cast<uint8_t>(value);
}

std::optional<LogVersion> LogVersionOf(const std::string& fileName)
{
    const std::optional<std::string> text = VersionTextOf(fileName);
    if (!text)
        return std::nullopt;
    // The split is at the first point, so "1.2.3" gives major 1 and the minor text "2.3", which
    // reads as 2. A text without a point, such as "7", is no version.
    const size_t point = text->find('.');
    if (point == std::string::npos)
        return std::nullopt;
    return LogVersion{EightBitNumber(text->substr(0, point)), EightBitNumber(text->substr(point + 1))};
}

} // namespace

std::vector<std::string> LocalLogFileNames(const std::filesystem::path& showFolder)
{
    std::vector<std::string> names;
    // With an error_code, a folder that cannot be opened gives an empty range instead of an
    // exception; the check after the loop then throws, so an unreadable folder is not mistaken for
    // an empty one.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(showFolder, error)) {
        const std::string name = entry.path().filename().string();
        // A file whose type cannot be determined counts as not regular and is left out, without
        // ending the listing.
        std::error_code typeError;
        if (EndsWith(name, kLogExtension) && entry.is_regular_file(typeError))
            names.push_back(name);
    }
    if (error)
        throw std::filesystem::filesystem_error("Cannot list the show folder", showFolder, error);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<LogVersion> NewestLocalLogVersion(const std::filesystem::path& showFolder)
{
    std::optional<LogVersion> newest;
    for (const std::string& name : LocalLogFileNames(showFolder)) {
        const std::optional<LogVersion> version = LogVersionOf(name);
        if (version && (!newest || *version > *newest))
            newest = version;
    }
    return newest;
}

std::string NewestLocalLogFileName(const std::filesystem::path& showFolder)
{
    std::string newestName;
    cmn::FileVersion newest;
    for (const std::string& name : LocalLogFileNames(showFolder)) {
        const std::optional<std::string> text = VersionTextOf(name);
        if (!text)
            continue;
        const cmn::FileVersion version(*text);
        // The >= lets the later name win between equal versions. It also lets a file be chosen
        // whose version equals the default-constructed starting value.
        if (version >= newest) {
            newest = version;
            newestName = name;
        }
    }
    return newestName;
}

std::string LocalLogFileOfVersion(const std::filesystem::path& showFolder, const std::string& versionText)
{
    // The version is matched as text, not as numbers: "1.02" does not find "Show-1.2.logdata".
    const std::string ending = "-" + versionText + std::string(kLogExtension);
    for (const std::string& name : LocalLogFileNames(showFolder))
        if (EndsWith(name, ending))
            return name;
    return {};
}

} // namespace vesk::qt
