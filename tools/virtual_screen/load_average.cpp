/*
 * Turns the three figures of getloadavg into one line of text.
 */
#include "load_average.h"

#include <cstdio>
#include <cstdlib>

namespace vesk::fixtures {

std::string LoadAverage()
{
    double load[3] = {};
    // Fewer than three samples count as unknown, as does the -1 of a failure.
    if (getloadavg(load, 3) != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

} // namespace vesk::fixtures
