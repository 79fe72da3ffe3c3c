#pragma once

#include <chrono>
#include <vector>

#include "lateness.h"

// The floor of a real-time thread's lateness on this machine: a bare thread, at the playback
// thread's SCHED_FIFO priority and timer slack, that sleeps until each deadline in turn and does
// nothing else.
struct SleeperRun {
    Lateness late;         // how late it woke, microseconds
    bool realTime = false; // SCHED_FIFO was granted
};

SleeperRun SleepUntilEach(const std::vector<std::chrono::steady_clock::time_point>& deadlines);
