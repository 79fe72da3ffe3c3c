// Plays across an attacca through the player's JACK output to a private dummy server and prints
// the gap between the last note of the first song and the first note of the next at the capture
// port, against the gap their tempo maps give: in milliseconds and in JACK periods. Both songs are
// long and dense, as a show's are, so that whatever the change of song costs shows; each run
// starts two bars before the first song's end. Beside it, how long the playback thread spent on
// the change: from when the first song's end was due to be handed to the output (its deadline less
// the output's lead) to when the next song's first note was handed over. A run whose marks lie
// near a period the server ran late (an xrun) is told apart.
// Usage: bench_attacca_gap [--runs N] [--bars N]   (default 10 runs, songs of 120 bars at 120 bpm)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_arguments.h"
#include "jack_midi_output.h"
#include "lateness.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/jack_capture.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/midi_player.h"
#include "player_chain/quenta2_interface.h"
#include "sequencer/tempo_map.h"
#include "timing_sink.h"
#include "vesk_core/show_data.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t kTicksPerQuarter = 480;
constexpr uint32_t kEighth = kTicksPerQuarter / 2;
constexpr uint8_t kFillerChannels = 14;
// The two notes the gap runs between, on a channel of their own.
constexpr uint8_t kMarkChannel = 15;
constexpr uint8_t kLastNote = 100;
constexpr uint8_t kFirstNote = 101;
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kAfterFirstNote = std::chrono::milliseconds(300);
constexpr uint32_t kLeadInBars = 2;
constexpr auto kNearXrun = std::chrono::milliseconds(100);

// Eighth notes on every filler channel all the way through, and the mark note.
void FillSong(vesk::fixtures::SongBuilder& song, uint32_t bars, double bpm, double lastBarBpm, uint8_t mark,
              bool markAtEnd)
{
    song.TicksPerQuarter(kTicksPerQuarter).Meter(0, 4, 4).Tempo(0, bpm);
    song.Tempo(song.BarTick(bars), lastBarBpm).Bars(bars);
    const uint32_t end = song.BarTick(bars + 1);
    for (uint8_t channel = 0; channel < kFillerChannels; ++channel) {
        song.Track({.channel = channel, .name = "Channel " + std::to_string(channel + 1)});
        for (uint32_t tick = 0; tick < end; tick += kEighth) {
            const auto note = static_cast<uint8_t>(48 + (tick / kEighth + channel) % 24);
            song.Note(channel, tick, note, 90, kEighth / 2);
        }
    }
    song.Track({.channel = kMarkChannel, .name = "Mark"});
    // The first song's mark sits on the last beat of its last bar, the next song's on its start.
    song.Note(kMarkChannel, markAtEnd ? end - kTicksPerQuarter : 0, mark, 100, kEighth);
}

struct Show {
    vesk::fixtures::ShowBuilder builder{"Bench", "Attacca Show"};
    uint32_t firstSongEnd = 0;
    uint32_t lastMarkTick = 0;
};

Show AttaccaShow(uint32_t bars)
{
    Show show;
    vesk::fixtures::SongBuilder& first = show.builder.AddSong("1", "First");
    FillSong(first, bars, 120, 96, kLastNote, true);
    first.Attacca(1);
    vesk::fixtures::SongBuilder& next = show.builder.AddSong("2", "Next");
    FillSong(next, bars, 132, 132, kFirstNote, false);
    show.firstSongEnd = first.BarTick(bars + 1);
    show.lastMarkTick = show.firstSongEnd - kTicksPerQuarter;
    return show;
}

bool IsMark(const uint8_t* bytes, size_t size, uint8_t note)
{
    return size == 3 && bytes[0] == (0x90 | kMarkChannel) && bytes[1] == note && bytes[2] > 0;
}

struct Gap {
    double ms = 0;
    bool nearXrun = false;
};

// The gap at the capture port in this run: from the first song's mark to the next song's.
std::optional<Gap> CapturedGap(const vesk::fixtures::JackCapture& capture, size_t from)
{
    std::optional<Clock::time_point> last;
    for (const vesk::fixtures::JackCapture::Message& message : capture.Messages(from)) {
        const uint8_t* bytes = message.bytes.data();
        if (IsMark(bytes, message.bytes.size(), kLastNote))
            last = message.capturedAt;
        if (IsMark(bytes, message.bytes.size(), kFirstNote) && last) {
            const Clock::time_point first = message.capturedAt;
            const std::vector<Clock::time_point> xruns = capture.XrunTimes();
            const bool near = std::any_of(xruns.begin(), xruns.end(), [&](Clock::time_point xrun) {
                return xrun > *last - kNearXrun && xrun < first + kNearXrun;
            });
            return Gap{std::chrono::duration<double, std::milli>(first - *last).count(), near};
        }
    }
    return std::nullopt;
}

// How long the change of song held the playback thread: the next song's first note, due when the
// first song ends, was handed over this long after that end's hand-over time.
std::optional<double> ChangeMs(TimingSink& sink)
{
    for (const TimingSink::Record& record : sink.Take())
        if (IsMark(record.bytes, record.size, kFirstNote))
            return std::chrono::duration<double, std::milli>(record.sentAt - (record.deadline - sink.Lead()))
                .count();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const auto runs = static_cast<int>(Argument(argc, argv, "--runs", 10));
    const auto bars =
        static_cast<uint32_t>(std::max(static_cast<int>(Argument(argc, argv, "--bars", 120)), 4));
    vesk::fixtures::DummyJackServer server("vesk_bench_attacca");
    if (!server.Running()) {
        std::fprintf(stderr, "no JACK server could be started\n");
        return 1;
    }
    vesk::fixtures::JackCapture capture("capture", 1 << 20);
    if (!capture.Running()) {
        std::fprintf(stderr, "no capture port\n");
        return 1;
    }
    const Show show = AttaccaShow(bars);
    vesk::fixtures::TempFolder showFolder;
    vesk::fixtures::TempFolder settingsFolder;
    show.builder.WriteTo(showFolder.Path());

    // The gap the tempo maps give: the rest of the first song after its mark, then the next song
    // from its start to its mark (which lies on its start).
    const std::unique_ptr<vesk_midi::ShowData> data = show.builder.BuildShowData();
    const sequencer::TempoMap firstTempo(data->GetSongData("1"));
    const double expectedMs =
        (firstTempo.SecondsAt(show.firstSongEnd) - firstTempo.SecondsAt(show.lastMarkTick)) * 1000.0;
    const double periodMs = capture.Period().count() / 1000.0;

    MidiPlayerOptions options;
    auto sink = std::make_shared<TimingSink>(1 << 16, std::make_shared<JackMidiOutput>(capture.PortName()));
    options.sink = sink;
    vesk::Quenta2Interface product(showFolder.Path(), settingsFolder.Path(), nullptr, options);
    MidiPlayer& player = product.GetMidiPlayer();
    const uint32_t runStart = show.firstSongEnd - kLeadInBars * 4 * kTicksPerQuarter;

    std::printf("%d runs across an attacca between songs of %u bars (%zu note-ons each), %u-frame periods "
                "(%.2f ms); the tempo maps give a gap of %.2f ms\n",
                runs, bars, static_cast<size_t>(kFillerChannels) * (bars * 4 * kTicksPerQuarter / kEighth),
                capture.PeriodFrames(), periodMs, expectedMs);
    std::vector<double> differences;
    std::vector<double> cleanDifferences;
    std::vector<double> changes;
    int missing = 0;
    for (int run = 1; run <= runs; ++run) {
        player.LoadSong("1");
        player.Seek(runStart);
        std::this_thread::sleep_for(kSettle);
        sink->Take();
        const size_t capturedBefore = capture.Count();
        const int xrunsBefore = capture.Xruns();
        player.Play();
        const auto leadIn = std::chrono::duration<double>(firstTempo.SecondsAt(show.firstSongEnd) -
                                                          firstTempo.SecondsAt(runStart));
        std::this_thread::sleep_for(leadIn + kAfterFirstNote);
        player.StopIfPlaying();
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the last periods arrive
        const std::optional<Gap> gap = CapturedGap(capture, capturedBefore);
        const std::optional<double> change = ChangeMs(*sink);
        const int xruns = capture.Xruns() - xrunsBefore;
        if (!gap || !change) {
            ++missing;
            std::printf("run %2d: a mark note did not arrive (%d xruns)\n", run, xruns);
            continue;
        }
        const double difference = gap->ms - expectedMs;
        differences.push_back(difference * 1000.0);
        if (!gap->nearXrun)
            cleanDifferences.push_back(difference * 1000.0);
        changes.push_back(*change * 1000.0);
        std::printf(
            "run %2d: gap %8.2f ms, %+7.2f ms against the tempo maps (%+5.2f periods); change of song "
            "%6.2f ms; %d xruns%s\n",
            run, gap->ms, difference, difference / periodMs, *change, xruns,
            gap->nearXrun ? ", one near the marks" : "");
    }
    const auto print = [periodMs](const char* label, const Lateness& spread) {
        std::printf("%-36s min %+7.2f ms  median %+7.2f ms  max %+7.2f ms  (max %+5.2f periods, %zu runs)\n",
                    label, spread.min / 1000.0, spread.median / 1000.0, spread.max / 1000.0,
                    spread.max / 1000.0 / periodMs, spread.count);
    };
    const Lateness all = Summarize(differences);
    const Lateness clean = Summarize(cleanDifferences);
    print("gap - tempo maps, every run:", all);
    print("gap - tempo maps, far from xruns:", clean);
    const Lateness change = Summarize(changes);
    std::printf("change of song on the playback thread: min %.2f ms  median %.2f ms  max %.2f ms\n",
                change.min / 1000.0, change.median / 1000.0, change.max / 1000.0);
    const auto within = [periodMs](const Lateness& spread) {
        return spread.count > 0 && std::abs(spread.min) / 1000.0 <= periodMs &&
               std::abs(spread.max) / 1000.0 <= periodMs;
    };
    std::printf("target: every gap within one JACK period of the tempo maps: %s (far from xruns: %s)\n",
                missing == 0 && within(all) ? "met" : "MISSED", within(clean) ? "met" : "MISSED");
    return 0;
}
