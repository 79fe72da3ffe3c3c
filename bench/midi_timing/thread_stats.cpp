/*
 * Finds a thread of this process by name under /proc/self/task and gathers its figures in separate
 * reads, so they are not one snapshot. The first match wins.
 */
#include "thread_stats.h"

#include <sched.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The fields of /proc/<pid>/task/<tid>/stat after the name, which is in parentheses.
constexpr int kMinorFaultsField = 10;

long MinorFaults(const std::filesystem::path& task)
{
    std::ifstream stat(task / "stat");
    std::string line;
    std::getline(stat, line);
    // The name may itself hold spaces or parentheses, so splitting starts two characters past the
    // last ')', at field 3.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    // Leaves the field numbered kMinorFaultsField in the string: 3 is read first, 10 last.
    for (int i = 3; i <= kMinorFaultsField && fields >> field; ++i) {
    }
    return std::stol(field);
}

} // namespace

std::optional<ThreadStats> ReadThreadStats(const std::string& threadName)
{
    for (const std::filesystem::directory_entry& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name != threadName)
            continue;
        ThreadStats stats;
        // The first field of schedstat: nanoseconds spent on a CPU.
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            stats.cpuSeconds = nanoseconds / 1e9;
        stats.minorFaults = MinorFaults(task.path());
        // The directory's name is the thread id; a failed call gives -1, which counts as not
        // real-time.
        const int policy = sched_getscheduler(std::stoi(task.path().filename().string()));
        stats.realTime = policy == SCHED_FIFO || policy == SCHED_RR;
        return stats;
    }
    return std::nullopt;
}
