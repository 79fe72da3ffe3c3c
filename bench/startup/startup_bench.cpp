// Start-up of the program from process start to the main window's first frame, over the demo
// show and over the core benchmark's 40-song synthetic show; the GUI thread's time per status
// report; the idle main window's CPU use. Each measured run is a process of its own: this program
// starts itself in one of the run modes of program_runs.h.
//   bench_startup [--runs N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform_testing/program_data_home.h"
#include "platform_testing/temp_folder.h"
#include "program_runs.h"
#include "synthetic_show.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kFirstFrame = "--first-frame";
const char* const kStatusReports = "--status-reports";
const char* const kIdle = "--idle";

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Starts this program in a run mode; calls `onLine` with each output line and the time since the
// start. False when the run failed.
template <class OnLine>
bool RunSelf(const std::string& arguments, OnLine onLine)
{
    const std::string command =
        Quoted(std::filesystem::read_symlink("/proc/self/exe").string()) + " " + arguments + " 2>/dev/null";
    const Clock::time_point start = Clock::now();
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
        return false;
    char line[256];
    while (std::fgets(line, sizeof line, output) != nullptr)
        onLine(std::string(line), Clock::now() - start);
    return pclose(output) == 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void MeasureShow(const std::string& label, const std::string& source, const std::string& folderName, int runs)
{
    const vesk::fixtures::ProgramDataHome home(source, folderName);
    std::vector<double> firstFrameMs;
    for (int run = 0; run < runs; ++run) {
        RunSelf(kFirstFrame, [&](const std::string& line, Clock::duration elapsed) {
            if (line.rfind("first-frame", 0) == 0)
                firstFrameMs.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        });
    }
    std::string reportLine = "failed\n";
    RunSelf(std::string(kStatusReports) + " " + Quoted(home.ShowFolder()),
            [&](const std::string& line, Clock::duration) {
                if (line.rfind("status-report-us", 0) == 0)
                    reportLine = line;
            });

    std::printf("%-22s first frame: median %.0f ms, best %.0f ms over %zu runs; %s", label.c_str(),
                Median(firstFrameMs),
                firstFrameMs.empty() ? 0.0 : *std::min_element(firstFrameMs.begin(), firstFrameMs.end()),
                firstFrameMs.size(), reportLine.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], kFirstFrame) == 0)
        return startup_bench::RunToFirstFrame();
    if (argc >= 3 && std::strcmp(argv[1], kStatusReports) == 0)
        return startup_bench::MeasureStatusReports(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], kIdle) == 0)
        return startup_bench::MeasureIdleCpu();

    int runs = 5;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    MeasureShow("demo show (4 songs)", VESK_DEMO_SHOW_DIR, "Lantern Players-The Lantern Fair", runs);
    vesk::fixtures::TempFolder synthetic;
    bench::SyntheticShow().WriteTo(synthetic.Path());
    MeasureShow("synthetic show (40)", synthetic.Path(), "Synthetic", runs);

    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, "Lantern Players-The Lantern Fair");
    RunSelf(kIdle, [](const std::string& line, Clock::duration) {
        if (line.rfind("idle-cpu-percent", 0) == 0)
            std::printf("idle main window (stopped): %s", line.c_str());
    });
    return 0;
}
