/*
 * Scans the command line for the console option and calls the given opener when it is present.
 */
#include "app/console_option.h"

#include <string_view>

namespace vesk::qt {

bool HasConsoleOption(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-c" || argument == "--console")
            return true;
    }
    return false;
}

void OpenConsoleIfAsked(int argc, const char* const* argv, const ConsoleOpener& openConsole)
{
    // Calling an empty std::function throws, so a missing opener is simply skipped.
    if (HasConsoleOption(argc, argv) && openConsole)
        openConsole();
}

ConsoleOpener DefaultConsoleOpener()
{
    return [] {};
}

} // namespace vesk::qt
