#pragma once

#include <string>

// The measured runs of the program, each in a process of its own started by the benchmark's
// driver; each prints one result line on standard output. The program's data home (show folder
// and show settings) comes from the environment the driver sets.
namespace startup_bench {

// Runs the program until the main window's first real frame (see RealFrameWatch), prints
// "first-frame" with the steady clock's nanoseconds at its swap, and closes the window.
int RunToFirstFrame();

// Runs the program to its first real frame and prints "peak-rss-kb" with its peak resident memory
// a while after that frame, then closes the window.
int MeasurePeakMemory();

// Opens the main window over the show and prints the CPU time, of the GUI thread and of all
// threads, per status report with the frame that draws it, over a typical playback mix of reports.
int MeasureStatusReports(const std::string& showFolder);

// Runs the program to its first real frame, dismisses the greeting, lets the window settle, then
// prints the process's CPU use in percent of one core and the frames drawn while the stopped
// window sits idle.
int MeasureIdleCpu();

} // namespace startup_bench
