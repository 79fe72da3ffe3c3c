/*
 * Tries the ways to real-time priority in turn and stops at the first that works. Each failed
 * RTKit step leaves its reason in refusal for the report.
 */
#include "real_time_priority.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

RealTimePriority::RealTimePriority(RealTimeCalls calls)
    : calls_(std::move(calls))
{
}

RealTimePriority::Outcome RealTimePriority::RequestForThisThread(int priority)
{
    const int fifoError = calls_.setFifo(priority);
    if (fifoError == 0)
        return Outcome::Fifo;

    std::string refusal;
    // The CPU limit has to be in place before RTKit is asked. The priority is cut to what RTKit
    // grants: a request for 10 with a maximum of 5 asks for 5.
    if (const std::optional<RtKitLimits> limits = calls_.rtKitLimits(); !limits) {
        refusal = "RTKit cannot be reached";
    } else if (!calls_.limitRealTimeCpu(limits->maxCpuMicroseconds)) {
        refusal = "RLIMIT_RTTIME cannot be set as RTKit requires";
    } else if (!calls_.rtKitMakeRealTime(static_cast<uint64_t>(gettid()),
                                         std::min(priority, limits->maxPriority))) {
        refusal = "RTKit refused";
    } else {
        return Outcome::RtKit;
    }
    // The exchange lets just one thread report, even when several fail together.
    if (!reported_.exchange(true)) {
        calls_.report("Real-time priority refused (SCHED_FIFO: " + std::string(std::strerror(fifoError)) +
                      "; " + refusal +
                      "): MIDI playback runs as an ordinary thread and may be late on a loaded machine.");
    }
    return Outcome::Ordinary;
}
