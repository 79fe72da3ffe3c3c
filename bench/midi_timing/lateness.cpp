/*
 * Reduces timings to a few figures by sorting its own copy.
 */
#include "lateness.h"

#include <algorithm>

Lateness Summarize(std::vector<double> microseconds)
{
    if (microseconds.empty())
        return {};
    std::sort(microseconds.begin(), microseconds.end());
    // The index is rounded down: of 10 values, p99 takes index 8 (8.91), not the greatest.
    const auto at = [&microseconds](double fraction) {
        return microseconds[static_cast<size_t>(fraction * static_cast<double>(microseconds.size() - 1))];
    };
    return {microseconds.size(), microseconds.front(), at(0.5), at(0.99), microseconds.back()};
}
