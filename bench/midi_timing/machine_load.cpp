/*
 * Spins one thread per core beyond the first; with a core count of 0 or 1 none start.
 */
#include "machine_load.h"

MachineLoad::MachineLoad()
{
    const unsigned cores = std::thread::hardware_concurrency();
    for (unsigned i = 1; i < cores; ++i) {
        threads_.emplace_back([this] {
            volatile unsigned long spins = 0;
            while (!stop_.load(std::memory_order_relaxed))
                spins = spins + 1;
        });
    }
}

MachineLoad::~MachineLoad()
{
    // Must come before the joins, or the threads would spin forever.
    stop_ = true;
    for (std::thread& thread : threads_)
        thread.join();
}
