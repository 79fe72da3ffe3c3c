/*
 * Reads the kernel's high-water mark of resident memory and prints it as one flushed line.
 */
#include "peak_memory.h"

#include <cstdio>

namespace startup_bench {

long PeakResidentKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    long kb = -1;
    char line[256];
    // A line that does not match leaves kb at -1, so reading goes on until the VmHWM row.
    while (kb < 0 && std::fgets(line, sizeof line, status) != nullptr)
        std::sscanf(line, "VmHWM: %ld kB", &kb);
    std::fclose(status);
    return kb;
}

void PrintPeakResident()
{
    std::printf("peak-rss-kb %ld\n", PeakResidentKb());
    std::fflush(stdout);
}

} // namespace startup_bench
