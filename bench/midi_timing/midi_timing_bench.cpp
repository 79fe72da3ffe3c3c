// Plays a dense song in real time through the MIDI player into a recording sink while the other
// cores are kept busy, and prints how late the messages went out, what the playback thread cost
// and how many page faults it took: with real-time priority and without it, run after run in
// turns, so that both meet the same load. Right after, the floor: a bare SCHED_FIFO sleeper wakes
// at the deadlines of that run's real-time playback (see fifo_sleeper.h); the real-time lateness
// is given as a ratio of the floor's. The sink keeps its records in room taken up front.
// Usage: bench_midi_timing [--seconds N] [--runs N]   (default 10 s, 10 runs)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

double Argument(int argc, char** argv, const char* name, double fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::stod(argv[i + 1]);
    }
    return fallback;
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

struct Run {
    Lateness late;
    double cpuPercent = 0;
    long pageFaults = 0;
    bool realTime = false;
    // The distinct deadlines, as offsets from the first.
    std::vector<std::chrono::steady_clock::duration> deadlines;
};

std::vector<std::chrono::steady_clock::duration>
DistinctDeadlines(const std::vector<TimingSink::Record>& records)
{
    std::vector<std::chrono::steady_clock::duration> deadlines;
    for (const TimingSink::Record& record : records) {
        // Messages go out in deadline order.
        const auto offset = record.deadline - records.front().deadline;
        if (deadlines.empty() || offset > deadlines.back())
            deadlines.push_back(offset);
    }
    return deadlines;
}

Run Play(const std::string& showFolder, double seconds, bool realTimePriority)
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
    player.Play();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const ThreadStats after = ReadThreadStats("MidiPlayback").value_or(ThreadStats{});
    player.StopIfPlaying();

    const std::vector<TimingSink::Record> records = sink->Take();
    std::vector<double> late;
    for (const TimingSink::Record& record : records)
        late.push_back(std::chrono::duration<double, std::micro>(record.sentAt - record.deadline).count());
    return {Summarize(std::move(late)), 100 * (after.cpuSeconds - before.cpuSeconds) / seconds,
            after.minorFaults - before.minorFaults, after.realTime, DistinctDeadlines(records)};
}

// The floor sleeps until the same deadlines, starting after the playback's settling time.
SleeperRun SleepLikeThePlayback(const Run& run)
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now() + kSettle;
    std::vector<std::chrono::steady_clock::time_point> deadlines;
    deadlines.reserve(run.deadlines.size());
    for (const std::chrono::steady_clock::duration offset : run.deadlines)
        deadlines.push_back(start + offset);
    return SleepUntilEach(deadlines);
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
}

void Print(const SleeperRun& floor, const Run& realTime)
{
    std::printf(
        "  floor     %s  %6zu wake-ups lateness (us): median %5.0f  p99 %5.0f  max %6.0f  (asked RT: median "
        "%.1fx  p99 %.1fx  max %.1fx the floor)\n",
        floor.realTime ? "SCHED_FIFO" : "ordinary  ", floor.late.count, floor.late.median, floor.late.p99,
        floor.late.max, Ratio(realTime.late.median, floor.late.median),
        Ratio(realTime.late.p99, floor.late.p99), Ratio(realTime.late.max, floor.late.max));
}

struct Worst {
    double p99 = 0;
    double max = 0;
    double cpu = 0;
    bool everyRunRealTime = true;

    void Add(const Lateness& late, bool realTime)
    {
        p99 = std::max(p99, late.p99);
        max = std::max(max, late.max);
        everyRunRealTime = everyRunRealTime && realTime;
    }
    void Add(const Run& run)
    {
        Add(run.late, run.realTime);
        cpu = std::max(cpu, run.cpuPercent);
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
    Worst realTime;
    Worst ordinary;
    Worst floor;
    for (int i = 0; i < runs; ++i) {
        std::printf("run %d\n", i + 1);
        // Each way goes first in every other run.
        Run realTimeRun;
        for (const bool priority : {i % 2 == 0, i % 2 != 0}) {
            Run run = Play(showFolder.Path(), seconds, priority);
            Print(priority ? "asked RT" : "not asked", run);
            (priority ? realTime : ordinary).Add(run);
            if (priority)
                realTimeRun = std::move(run);
        }
        const SleeperRun sleeper = SleepLikeThePlayback(realTimeRun);
        Print(sleeper, realTimeRun);
        floor.Add(sleeper.late, sleeper.realTime);
    }
    std::printf(
        "worst of %d runs with real-time priority%s: p99 %.0f us (target %.0f: %s)  max %.0f us (target "
        "%.0f: %s)  CPU %.2f %% (target %.0f: %s)\n",
        runs, realTime.everyRunRealTime ? "" : " (NOT GRANTED in every run)", realTime.p99,
        kLatenessP99TargetUs, Verdict(realTime.p99 < kLatenessP99TargetUs), realTime.max,
        kLatenessMaxTargetUs, Verdict(realTime.max < kLatenessMaxTargetUs), realTime.cpu, kCpuTargetPercent,
        Verdict(realTime.cpu < kCpuTargetPercent));
    std::printf("worst of %d runs as an ordinary thread: p99 %.0f us  max %.0f us  CPU %.2f %%\n", runs,
                ordinary.p99, ordinary.max, ordinary.cpu);
    std::printf(
        "worst of %d runs of the bare sleeper%s: p99 %.0f us  max %.0f us; real-time playback against it: "
        "p99 %.1fx  max %.1fx\n",
        runs, floor.everyRunRealTime ? " (SCHED_FIFO)" : " (SCHED_FIFO NOT GRANTED in every run)", floor.p99,
        floor.max, Ratio(realTime.p99, floor.p99), Ratio(realTime.max, floor.max));
    return 0;
}
