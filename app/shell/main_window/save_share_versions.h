#pragma once

// The change-log versions a save and a share write. Versions count in 8 bits, as the web service
// and the show folder's file names do: 255 is the last minor and the last major version.

#include <optional>
#include <string>

#include "changelog_versions/local_log_versions.h"
#include "networking_http/reply_records.h"

namespace vesk::qt {

// "major.minor".
std::string VersionText(LogVersion version);

// A save writes the next minor version of the newest local one (0.1 without one); nothing when
// that one has the last minor version.
std::optional<LogVersion> NextSavedVersion(std::optional<LogVersion> newestLocal);

// A share uploads the major version above the highest the server lists (1.0 over an empty list);
// nothing when the server holds the last major version.
std::optional<LogVersion> NextSharedVersion(const networking::ChangelogInfoList& serverLogs);

// Whether the server's list holds that version.
bool ListsVersion(const networking::ChangelogInfoList& serverLogs, LogVersion version);

} // namespace vesk::qt
