#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What RTKit grants: the highest priority, and the CPU time a real-time thread may use without
// sleeping, which the process must first set as its RLIMIT_RTTIME.
struct RtKitLimits {
    int maxPriority = 0;
    int64_t maxCpuMicroseconds = 0;
};

// The system calls behind a real-time request, replaceable in tests.
struct RealTimeCalls {
    // SCHED_FIFO at the priority for the calling thread: 0, or the error number.
    std::function<int(int priority)> setFifo;
    // RTKit's limits over D-Bus; none when RTKit cannot be reached.
    std::function<std::optional<RtKitLimits>()> rtKitLimits;
    // Holds RLIMIT_RTTIME at or below the microseconds; false when refused.
    std::function<bool(int64_t microseconds)> limitRealTimeCpu;
    // RTKit's MakeThreadRealtime for the kernel thread id; false when refused.
    std::function<bool(uint64_t threadId, int priority)> rtKitMakeRealTime;
    // One line to standard error.
    std::function<void(const std::string&)> report;
};

// Real-time priority for threads of a process that may not be root: SCHED_FIFO where the process
// may take it (root, or an rtprio limit), otherwise from RTKit over D-Bus; where both fail the
// thread stays ordinary, which is said once. Thread-safe.
class RealTimePriority {
public:
    enum class Outcome { Fifo, RtKit, Ordinary };

    explicit RealTimePriority(RealTimeCalls calls);
    Outcome RequestForThisThread(int priority);

private:
    const RealTimeCalls calls_;
    std::atomic<bool> reported_{false};
};

// The process's one, on the system's calls.
RealTimePriority& ProcessRealTimePriority();
