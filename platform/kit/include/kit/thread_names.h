#pragma once

#include <string>

namespace kit {

// Names threads. The operating system keeps at most 15 bytes of a name; the full name stays
// readable through GetNameOfCurrentThread. Never throws.
class ThreadNames {
public:
    void SetNameOfCurrentThread(const std::string& name) noexcept;
    std::string GetNameOfCurrentThread() const;
};

extern ThreadNames threadNames;

// Process-wide path of the log that records exceptions ending a thread.
void SetThreadExceptionLogPath(const std::string& path);
std::string GetThreadExceptionLogPath();

} // namespace kit
