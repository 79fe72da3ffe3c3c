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
    return LogVersion{newest.major, static_cast<std::uint8_t>(newest.minor + 1)};
}

std::optional<LogVersion> NextSharedVersion(const networking::ChangelogInfoList& serverLogs)
{
    std::uint8_t highestMajor = 0;
    for (const networking::ChangelogInfo& log : serverLogs)
        highestMajor = std::max(highestMajor, log.major);
    if (highestMajor == lastVersionNumber)
        return std::nullopt;
    return LogVersion{static_cast<std::uint8_t>(highestMajor + 1), 0};
}

} // namespace vesk::qt
