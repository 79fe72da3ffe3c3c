#pragma once

#include <string>

// The measured runs of the program, each in a process of its own started by the benchmark's
// driver; each prints one result line on standard output. The program's data home (show folder
// and show settings) comes from the environment the driver sets.
namespace startup_bench {

// Runs the program until the main window's first frame, prints "first-frame", and closes it.
int RunToFirstFrame();

// Opens the main window over the show and prints the GUI thread's mean time per status report
// in microseconds, over a typical playback mix of reports.
int MeasureStatusReports(const std::string& showFolder);

// Opens the main window, dismisses the greeting, and prints the process's CPU use in percent of
// one core while the stopped window sits idle.
int MeasureIdleCpu();

} // namespace startup_bench
