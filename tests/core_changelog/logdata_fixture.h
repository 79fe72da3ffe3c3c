#pragma once

#include <string>

#include "vesk_core/change_log.h"

namespace changelog_test {

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

// A log with every event kind, two songs, networks and output paths.
CL::ChangeLog SampleChangeLog();

} // namespace changelog_test
