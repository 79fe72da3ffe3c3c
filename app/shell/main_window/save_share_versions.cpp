/*
 * Works out the version number the next save or share gets, returning nothing rather than letting
 * an 8-bit number wrap to 0.
 */
#include "main_window/save_share_versions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vesk::qt {

namespace {

constexpr std::uint8_t lastVersionNumber = std::numeric_limits<std::uint8_t>::max();

} // namespace

std::string VersionText(LogVersion version)
{
    return std::to_string(version.major) + "." + std::to_string(version.minor);
}

std::optional<LogVersion> NextSavedVersion(std::optional<LogVersion> newestLocal)
{
    const LogVersion newest = newestLocal.value_or(LogVersion{});
    if (newest.minor == lastVersionNumber)
        return std::nullopt;
    // The sum is an int and is narrowed only after 255 is ruled out: 2.254 gives 2.255, and after
    // that there is no next version.
    return LogVersion{newest.major, static_cast<std::uint8_t>(newest.minor + 1)};
}

std::optional<LogVersion> NextSharedVersion(const networking::ChangelogInfoList& serverLogs)
{
    std::uint8_t highestMajor = 0;
    // Minor numbers play no part: a list of 1.4 and 3.0 leads to 4.0, in whatever order the server
    // lists them.
    for (const networking::ChangelogInfo& log : serverLogs)
        highestMajor = std::max(highestMajor, log.major);
    if (highestMajor == lastVersionNumber)
        return std::nullopt;
    return LogVersion{static_cast<std::uint8_t>(highestMajor + 1), 0};
}

bool ListsVersion(const networking::ChangelogInfoList& serverLogs, LogVersion version)
{
    return std::any_of(serverLogs.begin(), serverLogs.end(), [version](const networking::ChangelogInfo& log) {
        return log.major == version.major && log.minor == version.minor;
    });
}

} // namespace vesk::qt
