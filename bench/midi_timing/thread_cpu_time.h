#pragma once

#include <optional>
#include <string>

// CPU time, in seconds, that the thread of this process with this name has used so far; none
// when no such thread runs. Read from /proc (the name as the system keeps it: 15 bytes at most).
std::optional<double> ThreadCpuSeconds(const std::string& threadName);
