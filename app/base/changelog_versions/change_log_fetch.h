#pragma once

#include <filesystem>
#include <string>

#include "networking_http/reply_records.h"

namespace vesk::qt {

// Fetches the change-log version a link reply describes into the show folder, under the reply's
// recommended file name, and returns that name. The name must be a plain file name ending with
// ".logdata"; the file is replaced only by a whole, non-empty transfer. Anything else throws
// std::runtime_error and leaves the folder as it was.
std::string FetchChangeLogFile(const networking::ChangelogFullInfo& reply,
                               const std::filesystem::path& showFolder);

} // namespace vesk::qt
