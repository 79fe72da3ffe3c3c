// Start-up of the program from its exec to the main window's first real frame (the banner shows
// the first song and the timeline its bars), over the demo show and over the core benchmark's
// 40-song synthetic show, each beside its peer in the same run: a minimal Qt Quick window program
// (bench_startup_peer) from exec to its first frame, the two started in turns after one uncounted
// run of each in the same home; the peak resident memory (VmHWM) of each, read a few seconds after
// that frame, the same way; the load average before and after. Then the CPU time per status report
// with the frame that draws it, and the settled idle window's CPU use. Each measured run is a
// process of its own on xcb, on a private Xvfb this program starts: this program starts itself in
// one of the run modes of program_runs.h.
//   bench_startup [--runs N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "load_average.h"
#include "peak_memory.h"
#include "platform_testing/program_data_home.h"
#include "platform_testing/temp_folder.h"
#include "program_runs.h"
#include "real_frame_watch.h"
#include "synthetic_show.h"
#include "virtual_screen.h"

namespace {

const char* const kFirstFrame = "--first-frame";
const char* const kStatusReports = "--status-reports";
const char* const kIdle = "--idle";
const char* const kMemory = "--memory";

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::filesystem::path ThisProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe");
}

// Starts a program; calls `onLine` with each line it prints. False when the run failed.
template <class OnLine>
bool Run(const std::filesystem::path& program, const std::string& arguments, OnLine onLine)
{
    const std::string command = Quoted(program.string()) + " " + arguments + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
        return false;
    char line[256];
    while (std::fgets(line, sizeof line, output) != nullptr)
        onLine(std::string(line));
    return pclose(output) == 0;
}

// Milliseconds from the program's start to the first frame it reports; none when it reports none.
std::optional<double> FirstFrameMs(const std::filesystem::path& program, const std::string& arguments)
{
    std::optional<double> ms;
    const int64_t startNs = startup_bench::SteadyNs();
    Run(program, arguments, [&](const std::string& line) {
        long long swappedNs = 0;
        if (!ms && std::sscanf(line.c_str(), "first-frame %lld", &swappedNs) == 1)
            ms = static_cast<double>(swappedNs - startNs) / 1e6;
    });
    return ms;
}

// The peak resident memory in megabytes a program reports; none when it reports none.
std::optional<double> PeakMemoryMb(const std::filesystem::path& program)
{
    std::optional<double> mb;
    Run(program, kMemory, [&](const std::string& line) {
        long kb = 0;
        if (!mb && std::sscanf(line.c_str(), "peak-rss-kb %ld", &kb) == 1 && kb > 0)
            mb = static_cast<double>(kb) / 1024.0;
    });
    return mb;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void MeasureShow(const std::string& label, const std::string& source, const std::string& folderName, int runs)
{
    const vesk::fixtures::ProgramDataHome home(source, folderName);
    const std::filesystem::path peer = ThisProgram().parent_path() / "bench_startup_peer";
    std::vector<double> programMs;
    std::vector<double> peerMs;
    std::vector<double> programMb;
    std::vector<double> peerMb;
    const std::string loadBefore = vesk::fixtures::LoadAverage();
    // One run of each, not counted, so that both start as a user's second start does: with Qt's
    // shader caches in this home filled (HOME/.cache: the linked GL programs and the generated
    // shaders) and the files they read in the system's file cache. Mesa's own shader cache is not
    // in this home: it lies in the account's home from the password database, shared by both
    // programs and by every run and every home, so it is warm after any earlier run.
    FirstFrameMs(ThisProgram(), kFirstFrame);
    FirstFrameMs(peer, "");
    for (int run = 0; run < runs; ++run) {
        // Each goes first in every other run.
        for (const bool program : {run % 2 == 0, run % 2 != 0}) {
            const std::optional<double> ms =
                program ? FirstFrameMs(ThisProgram(), kFirstFrame) : FirstFrameMs(peer, "");
            if (ms)
                (program ? programMs : peerMs).push_back(*ms);
        }
    }
    for (int run = 0; run < runs; ++run) {
        for (const bool program : {run % 2 == 0, run % 2 != 0}) {
            const std::optional<double> mb = PeakMemoryMb(program ? ThisProgram() : peer);
            if (mb)
                (program ? programMb : peerMb).push_back(*mb);
        }
    }
    std::string reportLine = "failed\n";
    Run(ThisProgram(), std::string(kStatusReports) + " " + Quoted(home.ShowFolder()),
        [&](const std::string& line) {
            if (line.rfind("status-report-us", 0) == 0)
                reportLine = line;
        });

    const double program = Median(programMs);
    const double peerMedian = Median(peerMs);
    std::printf(
        "%-22s exec to first real frame: median %.0f ms (%zu of %d runs); peer, a minimal Qt Quick window: "
        "median %.0f ms (%zu of %d); ratio %.1fx\n",
        label.c_str(), program, programMs.size(), runs, peerMedian, peerMs.size(), runs,
        peerMedian > 0 ? program / peerMedian : 0.0);
    const double programPeak = Median(programMb);
    const double peerPeak = Median(peerMb);
    std::printf(
        "%-22s peak resident memory (VmHWM) %.1f s after that frame: median %.0f MB (%zu of %d runs); "
        "peer: median %.0f MB (%zu of %d); ratio %.2fx\n",
        label.c_str(), startup_bench::kPeakMemoryAfterFrameMs / 1000.0, programPeak, programMb.size(), runs,
        peerPeak, peerMb.size(), runs, peerPeak > 0 ? programPeak / peerPeak : 0.0);
    std::printf("%-22s %s", label.c_str(), reportLine.c_str());
    std::printf("%-22s load average before %s, after %s\n", label.c_str(), loadBefore.c_str(),
                vesk::fixtures::LoadAverage().c_str());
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
    if (argc >= 2 && std::strcmp(argv[1], kMemory) == 0)
        return startup_bench::MeasurePeakMemory();

    int runs = 5;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));
    const vesk::fixtures::VirtualScreen screen;
    if (!screen.Running()) {
        std::fprintf(stderr, "no virtual X server (Xvfb) could be started\n");
        return 1;
    }
    std::printf("xcb on a private Xvfb (%s), default renderer; load average %s\n", screen.Display().c_str(),
                vesk::fixtures::LoadAverage().c_str());

    MeasureShow("demo show (4 songs)", VESK_DEMO_SHOW_DIR, "Lantern Players-The Lantern Fair", runs);
    vesk::fixtures::TempFolder synthetic;
    bench::SyntheticShow().WriteTo(synthetic.Path());
    MeasureShow("synthetic show (40)", synthetic.Path(), "Synthetic", runs);

    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, "Lantern Players-The Lantern Fair");
    Run(ThisProgram(), kIdle, [](const std::string& line) {
        if (line.rfind("idle-cpu-percent", 0) == 0)
            std::printf("idle main window (stopped, settled): %s", line.c_str());
    });
    std::printf("load average at the end %s\n", vesk::fixtures::LoadAverage().c_str());
    return 0;
}
