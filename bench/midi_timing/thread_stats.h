#pragma once

#include <optional>
#include <string>

// What the system keeps about one thread of this process.
struct ThreadStats {
    double cpuSeconds = 0; // time spent on a CPU so far
    long minorFaults = 0;  // page faults so far that needed no disk
    bool realTime = false; // scheduled SCHED_FIFO or SCHED_RR
};

// The stats of the thread of this process with this name (as the system keeps it: 15 bytes at
// most); none when no such thread runs. Read from /proc.
std::optional<ThreadStats> ReadThreadStats(const std::string& threadName);
