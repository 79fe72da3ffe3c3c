// Pauses and continues playback through the player's JACK output to a private dummy server while
// the other cores are kept busy, and prints the time from the Continue call to the first message
// sent. Its peer, from the same run: listing the MIDI destinations, which each start did before.
// Usage: bench_start_latency [--starts N]   (default 50)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dense_show.h"
#include "jack_midi_output.h"
#include "lateness.h"
#include "machine_load.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/jack_capture.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/midi_player.h"
#include "player_chain/quenta2_interface.h"
#include "timing_sink.h"
#include "vesk_midi/midi_end_point.h"

namespace {

using Clock = sequencer::PlaybackClock;

constexpr double kTargetUs = 5000;
constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kPlaying = std::chrono::milliseconds(100);
constexpr auto kPaused = std::chrono::milliseconds(30);

int Starts(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--starts") == 0)
            return std::stoi(argv[i + 1]);
    }
    return 50;
}

double MicrosecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::micro>(end - start).count();
}

void Print(const char* label, const Lateness& times)
{
    std::printf("%-48s median %8.0f us  p99 %8.0f us  max %8.0f us  (%zu)\n", label, times.median, times.p99,
                times.max, times.count);
}

}  // namespace

int main(int argc, char** argv)
{
    const int starts = Starts(argc, argv);
    vesk::fixtures::DummyJackServer server("vesk_bench_start");
    if (!server.Running()) {
        std::fprintf(stderr, "no JACK server could be started\n");
        return 1;
    }
    vesk::fixtures::JackCapture capture("capture", 1 << 20);
    vesk::fixtures::TempFolder showFolder;
    vesk::fixtures::TempFolder settingsFolder;
    const double seconds = starts * std::chrono::duration<double>(kPlaying).count() + 10;
    DenseShow(seconds).WriteTo(showFolder.Path());
    auto sink = std::make_shared<TimingSink>(static_cast<size_t>(seconds * 2000),
                                             std::make_shared<JackMidiOutput>(capture.PortName()));
    MidiPlayerOptions options;
    options.sink = sink;
    vesk::Quenta2Interface product(showFolder.Path(), settingsFolder.Path(), nullptr, options);
    MidiPlayer& player = product.GetMidiPlayer();

    MachineLoad load;
    std::this_thread::sleep_for(kSettle);
    player.Play();
    std::this_thread::sleep_for(kPlaying);
    std::vector<double> continues;
    for (int i = 0; i < starts; ++i) {
        player.Pause(false);
        std::this_thread::sleep_for(kPaused + std::chrono::milliseconds(i % 7));
        sink->Take();
        const Clock::time_point called = Clock::now();
        player.Play();
        while (sink->Count() == 0)
            std::this_thread::yield();
        continues.push_back(MicrosecondsSince(called, sink->Take().front().sentAt));
        std::this_thread::sleep_for(kPlaying);
    }
    player.StopIfPlaying();

    std::vector<double> listings;
    for (int i = 0; i < starts; ++i) {
        const Clock::time_point called = Clock::now();
        const std::vector<MidiEndPoint> destinations = GetNonVeskMidiDestinations();
        listings.push_back(MicrosecondsSince(called, Clock::now()));
    }

    std::printf("%d starts, %zu busy threads\n", starts, load.Threads());
    const Lateness continueTimes = Summarize(continues);
    Print("Continue to the first message sent:", continueTimes);
    Print("peer: listing the MIDI destinations (each start before):", Summarize(listings));
    std::printf("target: under %.0f us, median and p99: %s\n", kTargetUs,
                continueTimes.median < kTargetUs && continueTimes.p99 < kTargetUs ? "met" : "MISSED");
    return 0;
}
