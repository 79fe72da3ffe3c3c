// Plays a dense song in real time through the MIDI player into a recording sink while the other
// cores are kept busy, and prints how late the messages went out, what the playback thread cost
// and how many page faults it took: with real-time priority and without it, run after run in
// turns, so that both meet the same load. Alongside each run, the floor: a bare SCHED_FIFO sleeper
// (see fifo_sleeper.h) wakes at the deadlines the playback has, from the moment Play is called,
// at the same time; each run's lateness is given as a ratio of its own floor's, and the ratios
// over the runs as their least, median and greatest. A first run, not reported, finds the deadlines.
// The sink keeps its records in room taken up front.
// Usage: bench_midi_timing [--seconds N] [--runs N]   (default 10 s, 10 runs)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_arguments.h"
#include "dense_show.h"
#include "fifo_sleeper.h"
#include "lateness.h"
#include "machine_load.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/midi_player.h"
#include "player_chain/quenta2_interface.h"
#include "thread_stats.h"
#include "timing_sink.h"

namespace {

constexpr double kLatenessP99TargetUs = 500;
constexpr double kLatenessMaxTargetUs = 2000;
constexpr double kCpuTargetPercent = 2;
constexpr size_t kMessagesPerSecond = 2000; // the dense song sends about 900
constexpr auto kSettle = std::chrono::seconds(1);

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

using Offsets = std::vector<std::chrono::steady_clock::duration>;

struct Run {
    Lateness late;
    double cpuPercent = 0;
    long pageFaults = 0;
    bool realTime = false;
    // The distinct deadlines, as offsets from the moment Play was called.
    Offsets deadlines;
    // The bare sleeper that ran alongside.
    SleeperRun floor;
};

Offsets DistinctDeadlines(const std::vector<TimingSink::Record>& records,
                          std::chrono::steady_clock::time_point playedAt)
{
    Offsets deadlines;
    for (const TimingSink::Record& record : records) {
        // Messages go out in deadline order.
        const auto offset = record.deadline - playedAt;
        if (deadlines.empty() || offset > deadlines.back())
            deadlines.push_back(offset);
    }
    return deadlines;
}

// The sleeper's deadlines: those of an earlier run, from this run's Play, as long as it plays.
std::vector<std::chrono::steady_clock::time_point>
FloorDeadlines(const Offsets& offsets, std::chrono::steady_clock::time_point playedAt, double seconds)
{
    std::vector<std::chrono::steady_clock::time_point> deadlines;
    deadlines.reserve(offsets.size());
    for (const std::chrono::steady_clock::duration offset : offsets) {
        if (offset < std::chrono::duration<double>(seconds))
            deadlines.push_back(playedAt + offset);
    }
    return deadlines;
}

// Plays for `seconds`; when `floorOffsets` holds deadlines, the bare sleeper wakes at them
// alongside, counted from the same Play.
Run Play(const std::string& showFolder, double seconds, bool realTimePriority, const Offsets& floorOffsets)
{
    vesk::fixtures::TempFolder settingsFolder;
    auto sink = std::make_shared<TimingSink>(static_cast<size_t>(seconds * kMessagesPerSecond) + 10000);
    MidiPlayerOptions options;
    options.sink = sink;
    options.realTimePriority = realTimePriority;
    vesk::Quenta2Interface product(showFolder, settingsFolder.Path(), nullptr, options);
    MidiPlayer& player = product.GetMidiPlayer();

    // Playback starts once the show has settled after opening, as a user's first Play does.
    std::this_thread::sleep_for(kSettle);
    const ThreadStats before = ReadThreadStats("MidiPlayback").value_or(ThreadStats{});
    const std::chrono::steady_clock::time_point playedAt = std::chrono::steady_clock::now();
    std::future<SleeperRun> floor =
        std::async(std::launch::async, SleepUntilEach, FloorDeadlines(floorOffsets, playedAt, seconds));
    player.Play();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const ThreadStats after = ReadThreadStats("MidiPlayback").value_or(ThreadStats{});
    player.StopIfPlaying();

    const std::vector<TimingSink::Record> records = sink->Take();
    std::vector<double> late;
    for (const TimingSink::Record& record : records)
        late.push_back(std::chrono::duration<double, std::micro>(record.sentAt - record.deadline).count());
    return {Summarize(std::move(late)),
            100 * (after.cpuSeconds - before.cpuSeconds) / seconds,
            after.minorFaults - before.minorFaults,
            after.realTime,
            DistinctDeadlines(records, playedAt),
            floor.get()};
}

double Ratio(double value, double floor)
{
    return floor > 0 ? value / floor : 0.0;
}

void Print(const char* label, const Run& run)
{
    std::printf("  %-9s %s  %6zu messages  lateness (us): median %5.0f  p99 %5.0f  max %6.0f  CPU %.2f %%  "
                "page faults %ld\n",
                label, run.realTime ? "SCHED_FIFO" : "ordinary  ", run.late.count, run.late.median,
                run.late.p99, run.late.max, run.cpuPercent, run.pageFaults);
    const SleeperRun& floor = run.floor;
    std::printf("  floor     %s  %6zu wake-ups lateness (us): median %5.0f  p99 %5.0f  max %6.0f  (playback "
                "alongside: median %.1fx  p99 %.1fx  max %.1fx the floor)\n",
                floor.realTime ? "SCHED_FIFO" : "ordinary  ", floor.late.count, floor.late.median,
                floor.late.p99, floor.late.max, Ratio(run.late.median, floor.late.median),
                Ratio(run.late.p99, floor.late.p99), Ratio(run.late.max, floor.late.max));
}

// The least, median and greatest of a set of values.
struct Spread {
    double least = 0;
    double median = 0;
    double greatest = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    const double median = values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median, values.back()};
}

struct Runs {
    double worstP99 = 0;
    double worstMax = 0;
    double worstCpu = 0;
    bool everyRunRealTime = true;
    bool everyFloorRealTime = true;
    std::vector<double> medianRatios;
    std::vector<double> p99Ratios;
    std::vector<double> maxRatios;

    void Add(const Run& run)
    {
        worstP99 = std::max(worstP99, run.late.p99);
        worstMax = std::max(worstMax, run.late.max);
        worstCpu = std::max(worstCpu, run.cpuPercent);
        everyRunRealTime = everyRunRealTime && run.realTime;
        everyFloorRealTime = everyFloorRealTime && run.floor.realTime;
        medianRatios.push_back(Ratio(run.late.median, run.floor.late.median));
        p99Ratios.push_back(Ratio(run.late.p99, run.floor.late.p99));
        maxRatios.push_back(Ratio(run.late.max, run.floor.late.max));
    }

    void PrintRatios(const char* label) const
    {
        const Spread median = SpreadOf(medianRatios);
        const Spread p99 = SpreadOf(p99Ratios);
        const Spread max = SpreadOf(maxRatios);
        std::printf(
            "%s against the SCHED_FIFO sleeper alongside it%s, per run (least / median / greatest of %zu): "
            "median %.1fx / %.1fx / %.1fx  p99 %.1fx / %.1fx / %.1fx  max %.1fx / %.1fx / %.1fx\n",
            label, everyFloorRealTime ? "" : " (SCHED_FIFO NOT GRANTED to every sleeper)", p99Ratios.size(),
            median.least, median.median, median.greatest, p99.least, p99.median, p99.greatest, max.least,
            max.median, max.greatest);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const double seconds = Argument(argc, argv, "--seconds", 10);
    const int runs = static_cast<int>(Argument(argc, argv, "--runs", 10));
    vesk::fixtures::TempFolder showFolder;
    DenseShow(seconds + 5).WriteTo(showFolder.Path());

    MachineLoad load;
    std::printf("%d runs of %.0f s of music each way, %zu busy threads on %u cores\n", runs, seconds,
                load.Threads(), std::thread::hardware_concurrency());
    const Offsets deadlines = Play(showFolder.Path(), seconds, true, {}).deadlines;
    Runs realTime;
    Runs ordinary;
    for (int i = 0; i < runs; ++i) {
        std::printf("run %d\n", i + 1);
        // Each way goes first in every other run.
        for (const bool priority : {i % 2 == 0, i % 2 != 0}) {
            const Run run = Play(showFolder.Path(), seconds, priority, deadlines);
            Print(priority ? "asked RT" : "not asked", run);
            (priority ? realTime : ordinary).Add(run);
        }
    }
    std::printf(
        "worst of %d runs with real-time priority%s: p99 %.0f us (target %.0f: %s)  max %.0f us (target "
        "%.0f: %s)  CPU %.2f %% (target %.0f: %s)\n",
        runs, realTime.everyRunRealTime ? "" : " (NOT GRANTED in every run)", realTime.worstP99,
        kLatenessP99TargetUs, Verdict(realTime.worstP99 < kLatenessP99TargetUs), realTime.worstMax,
        kLatenessMaxTargetUs, Verdict(realTime.worstMax < kLatenessMaxTargetUs), realTime.worstCpu,
        kCpuTargetPercent, Verdict(realTime.worstCpu < kCpuTargetPercent));
    std::printf("worst of %d runs as an ordinary thread: p99 %.0f us  max %.0f us  CPU %.2f %%\n", runs,
                ordinary.worstP99, ordinary.worstMax, ordinary.worstCpu);
    realTime.PrintRatios("real-time playback");
    ordinary.PrintRatios("ordinary playback");
    return 0;
}
