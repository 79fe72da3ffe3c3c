#pragma once

#include <cstddef>
#include <vector>

// The spread of a set of timings, in microseconds.
struct Lateness {
    size_t count = 0;
    double min = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

Lateness Summarize(std::vector<double> microseconds);
