#pragma once

#include <cstdint>
#include <string>

#include "vesk_core/change_log.h"

namespace CL::logdata {

// Format numbers of the ".logdata" files.
inline constexpr int kEditableFormat = 1;
inline constexpr int kReadOnlyFormat = 2;

// A larger ".logdata" file is refused before it is read; a real change log is far smaller.
inline constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// Reads a ".logdata" text. Failures raise std::runtime_error naming fileName, or
// ChangeLogVersionError for a newer format. Leaves the modification time at 0.
ChangeLog Parse(const std::string& text, const std::string& fileName);

// The ".logdata" text of a change log.
std::string Serialize(const ChangeLog& log);

} // namespace CL::logdata
