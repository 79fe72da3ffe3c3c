/*
 * Walks the threads the kernel lists for this process, matches each one's comm against the wanted
 * name and turns the first readable schedstat figure into seconds.
 */
#include "thread_cpu_time.h"

#include <filesystem>
#include <fstream>

std::optional<double> ThreadCpuSeconds(const std::string& threadName)
{
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name != threadName)
            continue;
        // The first field of schedstat: nanoseconds spent on a CPU.
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            return nanoseconds / 1e9;
    }
    // Reached too when a matching thread's schedstat could not be read.
    return std::nullopt;
}
