#pragma once

#include <functional>

namespace vesk::qt {

// True when an argument after the program name is exactly "-c" or "--console".
bool HasConsoleOption(int argc, const char* const* argv);

// Opens a console for the process. On Linux the program's output already reaches the terminal
// it was started from, so the default opener does nothing.
using ConsoleOpener = std::function<void()>;
ConsoleOpener DefaultConsoleOpener();

// Calls the opener once when the console option is given.
void OpenConsoleIfAsked(int argc, const char* const* argv, const ConsoleOpener& openConsole);

} // namespace vesk::qt
