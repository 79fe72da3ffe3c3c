// Plays a dense song in real time through the MIDI player into a recording sink while the other
// cores are kept busy, then prints how late the messages went out and what the playback thread
// cost.  Usage: bench_midi_timing [--seconds N]   (default 30)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "dense_show.h"
#include "lateness.h"
#include "machine_load.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/midi_player.h"
#include "player_chain/quenta2_interface.h"
#include "thread_cpu_time.h"

namespace {

constexpr double kLatenessP99TargetUs = 1000;
constexpr double kLatenessMaxTargetUs = 3000;
constexpr double kCpuTargetPercent = 2;

double SecondsFromArguments(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            return std::stod(argv[i + 1]);
    }
    return 30;
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = SecondsFromArguments(argc, argv);
    vesk::fixtures::TempFolder showFolder;
    vesk::fixtures::TempFolder settingsFolder;
    DenseShow(seconds).WriteTo(showFolder.Path());

    auto sink = std::make_shared<sequencer::RecordingSink>();
    MidiPlayerOptions options;
    options.sink = sink;
    vesk::Quenta2Interface product(showFolder.Path(), settingsFolder.Path(), nullptr, options);
    MidiPlayer& player = product.GetMidiPlayer();

    MachineLoad load;
    const double cpuBefore = ThreadCpuSeconds("MidiPlayback").value_or(0);
    player.Play();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpuAfter = ThreadCpuSeconds("MidiPlayback").value_or(0);
    player.StopIfPlaying();
    const Lateness late = MeasureLateness(sink->Take());

    const double cpuPercent = 100 * (cpuAfter - cpuBefore) / seconds;
    std::printf("%.1f s of music, %zu messages, %zu busy threads\n", seconds, late.count, load.Threads());
    std::printf("lateness (us): min %.0f  median %.0f  p99 %.0f (%s)  max %.0f (%s)\n", late.min, late.median,
                late.p99, Verdict(late.p99 < kLatenessP99TargetUs), late.max, Verdict(late.max < kLatenessMaxTargetUs));
    std::printf("playback thread CPU: %.2f %% of real time (%s)\n", cpuPercent, Verdict(cpuPercent < kCpuTargetPercent));
    return 0;
}
