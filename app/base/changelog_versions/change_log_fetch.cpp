/*
 * Turns the file name a server reply suggests into a path in the show folder and downloads to it;
 * the name's form and then its place in the folder are checked before the downloader exists, so a
 * refused name causes no network traffic.
 */
#include "changelog_versions/change_log_fetch.h"

#include <optional>
#include <stdexcept>

#include "networking_http/path_inside_folder.h"
#include "networking_http/synchronous_downloader.h"

namespace vesk::qt {

namespace {

constexpr std::string_view kLogExtension = ".logdata";

bool IsPlainLogFileName(const std::string& name)
{
    // The strict > refuses a bare ".logdata" (8 characters), while "a.logdata" (9) passes. It also
    // keeps the subtraction in the comparison from wrapping below zero, so it has to come first.
    return name.find_first_of("/\\") == std::string::npos && name.size() > kLogExtension.size() &&
           name.compare(name.size() - kLogExtension.size(), kLogExtension.size(), kLogExtension) == 0;
}

} // namespace

std::string FetchChangeLogFile(const networking::ChangelogFullInfo& reply,
                               const std::filesystem::path& showFolder)
{
    const std::string& name = reply.recommendedFilename;
    const std::optional<std::string> target =
        IsPlainLogFileName(name) ? networking::PathInsideFolder(showFolder.string(), name) : std::nullopt;
    if (!target)
        throw std::runtime_error("The server named the file \"" + name +
                                 "\", which is not a change-log file name.");
    networking::VESKDownloader downloader;
    if (!downloader.Download(reply.download_link, *target))
        throw std::runtime_error("The change-log file could not be fetched from the server. " +
                                 downloader.failureText);
    return name;
}

} // namespace vesk::qt
