// Plays a dense song through the player into a JACK port of a private dummy server (256-frame
// periods at 48 kHz) and prints how far each note-on arrived from its deadline: through the
// player's JACK output, and through RtMidi's JACK port as its peer, run after run in turns. Each
// arrival is stamped by the capture on its own (see platform_testing/jack_capture.h). When the server runs a
// period late (an xrun) JACK drops or repeats what the period carried; the figures are given for
// all notes and for the notes that arrived more than 100 ms from any xrun, each with the note-ons
// lost (sent before the stop, never arrived) and the xruns of its run. A target is met only by
// runs that lost no note and had no xrun.
// Usage: bench_jack_timing [--seconds N] [--runs N] [--load 1]   (default 10 s, 3 runs, and no
// busy threads beside the machine's own load)
#include <algorithm>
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
#include "sequencer/port_sink.h"
#include "timing_sink.h"
#include "vesk_midi/midi_end_point.h"

namespace {

using Clock = sequencer::PlaybackClock;

constexpr double kP99TargetUs = 100;
constexpr double kMaxTargetUs = 500;
constexpr size_t kMessagesPerSecond = 2000;
constexpr auto kSettle = std::chrono::seconds(1);
// A captured note-on is matched with the next note-on sent with the same bytes within this
// many sent messages and this far from its deadline; messages JACK lost in an xrun stay unmatched.
// A sent note-on whose deadline came before the stop and that no captured one matched is lost.
constexpr size_t kMatchWindow = 64;
constexpr double kMatchLimitUs = 50000;
constexpr auto kNearXrun = std::chrono::milliseconds(100);

bool IsNoteOn(const uint8_t* bytes, size_t size)
{
    return size == 3 && (bytes[0] & 0xF0) == 0x90 && bytes[2] > 0;
}

struct Run {
    Lateness deviation;
    Lateness clean; // of the notes far from any xrun
    size_t unmatched = 0;
    size_t due = 0; // note-ons sent with a deadline before the stop
    size_t lost = 0;
    int xruns = 0;
};

bool NearXrun(Clock::time_point arrival, const std::vector<Clock::time_point>& xruns)
{
    return std::any_of(xruns.begin(), xruns.end(), [arrival](Clock::time_point xrun) {
        return arrival > xrun - kNearXrun && arrival < xrun + kNearXrun;
    });
}

Run Play(const std::string& showFolder, double seconds, vesk::fixtures::JackCapture& capture,
         const std::shared_ptr<sequencer::MidiSink>& output)
{
    vesk::fixtures::TempFolder settingsFolder;
    auto sink =
        std::make_shared<TimingSink>(static_cast<size_t>(seconds * kMessagesPerSecond) + 10000, output);
    MidiPlayerOptions options;
    options.sink = sink;
    const size_t capturedBefore = capture.Count();
    const int xrunsBefore = capture.Xruns();
    Clock::time_point stopped;
    {
        vesk::Quenta2Interface product(showFolder, settingsFolder.Path(), nullptr, options);
        std::this_thread::sleep_for(kSettle);
        product.GetMidiPlayer().Play();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        stopped = Clock::now();
        product.GetMidiPlayer().StopIfPlaying();
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the last periods arrive
    }
    std::vector<TimingSink::Record> sent;
    for (const TimingSink::Record& record : sink->Take()) {
        if (IsNoteOn(record.bytes, record.size))
            sent.push_back(record);
    }
    std::vector<bool> arrived(sent.size(), false);
    const std::vector<vesk::fixtures::JackCapture::Message> captured = capture.Messages(capturedBefore);
    const std::vector<Clock::time_point> xruns = capture.XrunTimes();
    Run run;
    std::vector<double> deviations;
    std::vector<double> clean;
    size_t next = 0;
    for (const vesk::fixtures::JackCapture::Message& message : captured) {
        if (!IsNoteOn(message.bytes.data(), message.bytes.size()))
            continue;
        bool matched = false;
        for (size_t j = next; j < sent.size() && j < next + kMatchWindow && !matched; ++j) {
            const double us =
                std::chrono::duration<double, std::micro>(message.capturedAt - sent[j].deadline).count();
            if (std::equal(message.bytes.begin(), message.bytes.end(), sent[j].bytes) &&
                std::abs(us) < kMatchLimitUs) {
                deviations.push_back(us);
                if (!NearXrun(message.capturedAt, xruns))
                    clean.push_back(us);
                arrived[j] = true;
                next = j + 1;
                matched = true;
            }
        }
        run.unmatched += matched ? 0 : 1;
    }
    for (size_t j = 0; j < sent.size(); ++j) {
        if (sent[j].deadline < stopped) {
            ++run.due;
            run.lost += arrived[j] ? 0 : 1;
        }
    }
    run.deviation = Summarize(std::move(deviations));
    run.clean = Summarize(std::move(clean));
    run.xruns = capture.Xruns() - xrunsBefore;
    return run;
}

void Print(const char* label, const char* which, const Lateness& deviation, const Run& run)
{
    std::printf(
        "  %-22s %-15s %6zu note-ons  arrival - deadline (us): min %6.0f  median %5.0f  p99 %5.0f  max %6.0f"
        "  lost %zu of %zu, %d xruns\n",
        label, which, deviation.count, deviation.min, deviation.median, deviation.p99, deviation.max,
        run.lost, run.due, run.xruns);
}

void Print(const char* label, const Run& run)
{
    Print(label, "all", run.deviation, run);
    Print(label, "far from xruns", run.clean, run);
    if (run.unmatched > 0)
        std::printf("  %-22s %zu captured note-ons matched no note sent\n", label, run.unmatched);
}

// The worst of the runs of one output, with what they lost.
struct Worst {
    Lateness deviation;
    size_t lost = 0;
    int xruns = 0;

    void Add(const Run& run)
    {
        deviation.p99 = std::max(deviation.p99, std::abs(run.clean.p99));
        deviation.max = std::max({deviation.max, std::abs(run.clean.max), std::abs(run.clean.min)});
        lost += run.lost;
        xruns += run.xruns;
    }
    const char* Verdict(double value, double target) const
    {
        if (value >= target)
            return "MISSED";
        return lost == 0 && xruns == 0 ? "met" : "not met: notes lost or xruns";
    }
};

// The destination index of the capture port among the machine's MIDI destinations.
std::optional<unsigned> DestinationIndex(const std::string& portName)
{
    const std::vector<MidiEndPoint> destinations = GetNonVeskMidiDestinations();
    for (unsigned i = 0; i < destinations.size(); ++i) {
        if (destinations[i].GetSourceName() == portName)
            return i;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = Argument(argc, argv, "--seconds", 10);
    const int runs = static_cast<int>(Argument(argc, argv, "--runs", 3));
    vesk::fixtures::DummyJackServer server("vesk_bench_jack");
    if (!server.Running()) {
        std::fprintf(stderr, "no JACK server could be started\n");
        return 1;
    }
    vesk::fixtures::JackCapture capture(
        "capture", static_cast<size_t>(runs * 2 * seconds * kMessagesPerSecond) + 100000);
    const std::optional<unsigned> rtMidiIndex = DestinationIndex(capture.PortName());
    if (!capture.Running() || !rtMidiIndex) {
        std::fprintf(stderr, "no capture port\n");
        return 1;
    }
    vesk::fixtures::TempFolder showFolder;
    DenseShow(seconds + 5).WriteTo(showFolder.Path());

    std::optional<MachineLoad> load;
    if (Argument(argc, argv, "--load", 0) != 0)
        load.emplace();
    std::printf("%d runs of %.0f s of music each way, %u-frame periods (%.0f us), %zu busy threads\n", runs,
                seconds, capture.PeriodFrames(), capture.Period().count(), load ? load->Threads() : 0);
    Worst jack;
    Worst rtMidi;
    for (int i = 0; i < runs; ++i) {
        std::printf("run %d\n", i + 1);
        for (const bool toJack : {i % 2 == 0, i % 2 != 0}) {
            std::shared_ptr<sequencer::MidiSink> output;
            if (toJack)
                output = std::make_shared<JackMidiOutput>(capture.PortName());
            else
                output = std::make_shared<sequencer::PortSink>(*rtMidiIndex);
            const Run run = Play(showFolder.Path(), seconds, capture, output);
            Print(toJack ? "player's JACK output" : "RtMidi JACK port", run);
            (toJack ? jack : rtMidi).Add(run);
        }
    }
    std::printf("far from xruns, worst of %d runs: player's JACK output |p99| %.0f us  |max| %.0f us, %zu "
                "notes lost, "
                "%d xruns; RtMidi's port |p99| %.0f us  |max| %.0f us, %zu notes lost, %d xruns; ratio p99 "
                "%.3gx  max "
                "%.3gx\n",
                runs, jack.deviation.p99, jack.deviation.max, jack.lost, jack.xruns, rtMidi.deviation.p99,
                rtMidi.deviation.max, rtMidi.lost, rtMidi.xruns,
                rtMidi.deviation.p99 > 0 ? jack.deviation.p99 / rtMidi.deviation.p99 : 0.0,
                rtMidi.deviation.max > 0 ? jack.deviation.max / rtMidi.deviation.max : 0.0);
    std::printf("player's JACK output: |p99| target %.0f us: %s  |max| target %.0f us: %s\n", kP99TargetUs,
                jack.Verdict(jack.deviation.p99, kP99TargetUs), kMaxTargetUs,
                jack.Verdict(jack.deviation.max, kMaxTargetUs));
    return 0;
}
