// Plays a dense song in real time through the MIDI player into a recording sink while the other
// cores are kept busy, and prints how late the messages went out, what the playback thread cost
// and how many page faults it took: with real-time priority and without it, run after run in
// turns, so that both meet the same load. The sink keeps its records in room taken up front.
// Usage: bench_midi_timing [--seconds N] [--runs N]   (default 10 s, 10 runs)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dense_show.h"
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
constexpr size_t kMessagesPerSecond = 2000;  // the dense song sends about 900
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
};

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

    std::vector<double> late;
    for (const TimingSink::Record& record : sink->Take())
        late.push_back(std::chrono::duration<double, std::micro>(record.sentAt - record.deadline).count());
    return { Summarize(std::move(late)), 100 * (after.cpuSeconds - before.cpuSeconds) / seconds,
             after.minorFaults - before.minorFaults, after.realTime };
}

void Print(const char* label, const Run& run)
{
    std::printf("  %-9s %s  %6zu messages  lateness (us): median %5.0f  p99 %5.0f  max %6.0f  CPU %.2f %%  "
                "page faults %ld\n",
                label, run.realTime ? "SCHED_FIFO" : "ordinary  ", run.late.count, run.late.median, run.late.p99,
                run.late.max, run.cpuPercent, run.pageFaults);
}

struct Worst {
    double p99 = 0;
    double max = 0;
    double cpu = 0;
    bool everyRunRealTime = true;

    void Add(const Run& run)
    {
        p99 = std::max(p99, run.late.p99);
        max = std::max(max, run.late.max);
        cpu = std::max(cpu, run.cpuPercent);
        everyRunRealTime = everyRunRealTime && run.realTime;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = Argument(argc, argv, "--seconds", 10);
    const int runs = static_cast<int>(Argument(argc, argv, "--runs", 10));
    vesk::fixtures::TempFolder showFolder;
    DenseShow(seconds + 5).WriteTo(showFolder.Path());

    MachineLoad load;
    std::printf("%d runs of %.0f s of music each way, %zu busy threads on %u cores\n", runs, seconds, load.Threads(),
                std::thread::hardware_concurrency());
    Worst realTime;
    Worst ordinary;
    for (int i = 0; i < runs; ++i) {
        std::printf("run %d\n", i + 1);
        // Each way goes first in every other run.
        for (const bool priority : { i % 2 == 0, i % 2 != 0 }) {
            const Run run = Play(showFolder.Path(), seconds, priority);
            Print(priority ? "asked RT" : "not asked", run);
            (priority ? realTime : ordinary).Add(run);
        }
    }
    std::printf("worst of %d runs with real-time priority%s: p99 %.0f us (target %.0f: %s)  max %.0f us (target "
                "%.0f: %s)  CPU %.2f %% (target %.0f: %s)\n",
                runs, realTime.everyRunRealTime ? "" : " (NOT GRANTED in every run)", realTime.p99,
                kLatenessP99TargetUs, Verdict(realTime.p99 < kLatenessP99TargetUs), realTime.max, kLatenessMaxTargetUs,
                Verdict(realTime.max < kLatenessMaxTargetUs), realTime.cpu, kCpuTargetPercent,
                Verdict(realTime.cpu < kCpuTargetPercent));
    std::printf("worst of %d runs as an ordinary thread: p99 %.0f us  max %.0f us  CPU %.2f %%\n", runs, ordinary.p99,
                ordinary.max, ordinary.cpu);
    return 0;
}
