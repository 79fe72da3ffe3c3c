/*
 * Converts seconds to clamped milliseconds, testing both bounds before the cast because casting an
 * out-of-range double to int is undefined.
 */
#include "gui_update_interval.h"

#include <cmath>
#include <limits>

namespace gui {

int IntervalMsFromSeconds(double seconds)
{
    constexpr double kLongest = std::numeric_limits<int>::max();
    const double ms = std::round(seconds * 1000.0);
    if (!(ms >= 1.0)) // also NaN
        return 1;
    if (ms >= kLongest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}

} // namespace gui
