/*
 * Scans the arguments for a name and parses the one after it, so a name given last yields the
 * fallback.
 */
#include "bench_arguments.h"

#include <cstring>
#include <string>

double Argument(int argc, char** argv, const char* name, double fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::stod(argv[i + 1]);
    }
    return fallback;
}
