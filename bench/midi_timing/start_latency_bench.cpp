// Pauses and continues playback through the player's JACK output to a private dummy server while
// the other cores are kept busy, and prints the time from the Continue call to the first message's
// arrival at a JACK capture port, stamped by the capture on its own (see platform_testing/jack_capture.h).
// Its bound, from the same server: the output hands each message over its lead of two periods ahead, so no
// start arrives sooner than that; the times are also given as a ratio of the lead. Usage: bench_start_latency
// [--starts N]   (default 50)
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_arguments.h"
#include "dense_show.h"
#include "jack_midi_output.h"
#include "lateness.h"
#include "machine_load.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/jack_capture.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/midi_player.h"
#include "player_chain/quenta2_interface.h"

namespace {

using Clock = sequencer::PlaybackClock;

constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kPlaying = std::chrono::milliseconds(100);
constexpr auto kPaused = std::chrono::milliseconds(30);
constexpr auto kNoArrival = std::chrono::seconds(1);

double MicrosecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::micro>(end - start).count();
}

// The first message to arrive after `before` messages, if one arrives in time.
std::optional<Clock::time_point> FirstArrival(const vesk::fixtures::JackCapture& capture, size_t before)
{
    const Clock::time_point giveUp = Clock::now() + kNoArrival;
    while (capture.Count() == before && Clock::now() < giveUp)
        std::this_thread::yield();
    if (capture.Count() == before)
        return std::nullopt;
    return capture.Messages(before).front().capturedAt;
}

} // namespace

int main(int argc, char** argv)
{
    const auto starts = static_cast<int>(Argument(argc, argv, "--starts", 50));
    vesk::fixtures::DummyJackServer server("vesk_bench_start");
    if (!server.Running()) {
        std::fprintf(stderr, "no JACK server could be started\n");
        return 1;
    }
    vesk::fixtures::JackCapture capture("capture", 1 << 20);
    if (!capture.Running()) {
        std::fprintf(stderr, "no capture port\n");
        return 1;
    }
    vesk::fixtures::TempFolder showFolder;
    vesk::fixtures::TempFolder settingsFolder;
    const double seconds = starts * std::chrono::duration<double>(kPlaying).count() + 10;
    DenseShow(seconds).WriteTo(showFolder.Path());
    auto output = std::make_shared<JackMidiOutput>(capture.PortName());
    MidiPlayerOptions options;
    options.sink = output;
    vesk::Quenta2Interface product(showFolder.Path(), settingsFolder.Path(), nullptr, options);
    MidiPlayer& player = product.GetMidiPlayer();

    MachineLoad load;
    std::this_thread::sleep_for(kSettle);
    player.Play();
    std::this_thread::sleep_for(kPlaying);
    const int xrunsBefore = capture.Xruns();
    std::vector<double> continues;
    int silent = 0;
    for (int i = 0; i < starts; ++i) {
        player.Pause(false);
        std::this_thread::sleep_for(kPaused + std::chrono::milliseconds(i % 7));
        const size_t before = capture.Count();
        const Clock::time_point called = Clock::now();
        player.Play();
        if (const std::optional<Clock::time_point> arrival = FirstArrival(capture, before))
            continues.push_back(MicrosecondsSince(called, *arrival));
        else
            ++silent;
        std::this_thread::sleep_for(kPlaying);
    }
    player.StopIfPlaying();
    const int xruns = capture.Xruns() - xrunsBefore;

    const double periodUs = capture.Period().count();
    const double leadUs = std::chrono::duration<double, std::micro>(output->Lead()).count();
    const Lateness times = Summarize(continues);
    std::printf("%d starts, %zu busy threads, %u-frame periods of %.0f us, the output's lead %.0f us (%.1f "
                "periods)\n",
                starts, load.Threads(), capture.PeriodFrames(), periodUs, leadUs,
                periodUs > 0 ? leadUs / periodUs : 0.0);
    std::printf("Continue to the first message's arrival at the capture port: median %.0f us  p99 %.0f us  "
                "max %.0f us"
                "  (%zu; %d without an arrival within %lld ms; %d xruns)\n",
                times.median, times.p99, times.max, times.count, silent,
                static_cast<long long>(std::chrono::milliseconds(kNoArrival).count()), xruns);
    std::printf("against the lead it is bound by: median %.2fx  p99 %.2fx  max %.2fx\n",
                leadUs > 0 ? times.median / leadUs : 0.0, leadUs > 0 ? times.p99 / leadUs : 0.0,
                leadUs > 0 ? times.max / leadUs : 0.0);
    return 0;
}
