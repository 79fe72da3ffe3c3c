#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

namespace vesk::fixtures {

// The signals a field of a /proc status text lists: "SigBlk" blocked, "SigIgn" ignored, "ShdPnd"
// waiting to be taken by the process.
std::set<int> SignalsOfStatus(const std::string& statusText, const std::string& field);

// The names of the process's threads that leave one of the signals unblocked, from
// /proc/<pid>/task; a thread that ends meanwhile is passed over.
std::vector<std::string> ThreadsNotBlocking(pid_t pid, const std::set<int>& signalNumbers);

// Whether the process ignores the signal.
bool SignalIgnored(pid_t pid, int signalNumber);

// Whether the signal waits to be taken by the process. A second one sent meanwhile merges with it.
bool SignalPending(pid_t pid, int signalNumber);

} // namespace vesk::fixtures
