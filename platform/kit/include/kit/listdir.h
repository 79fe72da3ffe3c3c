#pragma once

#include <string>
#include <vector>

namespace kit {

// Entry names of a folder (no "." or ".."), sorted by byte value so that listings are deterministic.
// A missing or unreadable folder raises std::filesystem::filesystem_error.
std::vector<std::string> listdir(const std::string& dir);

} // namespace kit
