// Plays a song whose every bar starts with a note and an OSC cue through the player's JACK output
// to a private dummy server. The cues take the main window's road: from the playback thread over
// an idle GUI thread to the cue sender, whose pool sends each to a UDP socket on 127.0.0.1 after
// its delay. Prints each cue's arrival against its bar's first note at the capture port (a
// negative figure is a cue that left early), and against the note's deadline, which a period the
// server ran late does not move. Beside it, in the same run, the floor: a bare thread that sleeps
// until a deadline every bar and then sends one datagram from a new socket, as a cue's send does,
// to a second socket; its arrival against its deadline, and the cues' ratio to it.
// Usage: bench_osc_cue_timing [--bars N]   (default 60 bars of 4/4 at 120 bpm, 2 s each)
#include <QCoreApplication>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "jack_midi_output.h"
#include "lateness.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/jack_capture.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/quenta2_interface.h"
#include "timing_sink.h"
#include "vesk_core/events.h"
#include "vesk_osc/OscDecoder.h"
#include "vesk_osc/OscEncoder.h"
#include "vesk_osc_player/VeskPlayerOscCallback.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBeatsPerMinute = 120.0;
constexpr uint8_t kNote = 60;
constexpr double kLateTargetUs = 5000;
constexpr auto kSettle = std::chrono::seconds(1);
// A period the JACK server ran late moves the notes it carried; those bars are told apart.
constexpr auto kNearXrun = std::chrono::milliseconds(100);

int Bars(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--bars") == 0)
            return std::stoi(argv[i + 1]);
    }
    return 60;
}

// A UDP socket on 127.0.0.1 that notes when each cue "/bar/<n>" arrives, on a thread of its own.
class CueArrivals {
public:
    CueArrivals()
    {
        socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval wake{0, 100000};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof wake);
        thread_ = std::thread([this] { Listen(); });
    }

    ~CueArrivals()
    {
        stop_ = true;
        thread_.join();
        ::close(socket_);
    }

    uint16_t Port() const { return port_; }

    std::map<int, Clock::time_point> Arrivals()
    {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    void Listen()
    {
        char datagram[1500];
        while (!stop_) {
            const ssize_t size = ::recv(socket_, datagram, sizeof datagram, 0);
            const Clock::time_point at = Clock::now();
            if (size <= 0)
                continue;
            std::size_t consumed = 0;
            const std::string address =
                vesk::osc::DecodeOscMessage(datagram, static_cast<std::size_t>(size), consumed).address;
            std::lock_guard lock(mutex_);
            arrivals_.emplace(std::stoi(address.substr(address.rfind('/') + 1)), at);
        }
    }

    int socket_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<int, Clock::time_point> arrivals_;
    std::thread thread_;
};

vesk::fixtures::ShowBuilder CueShow(int bars, uint16_t cuePort)
{
    vesk::fixtures::ShowBuilder builder("Bench", "Cue Show");
    builder.Network({.name = "Bench", .id = "N1", .ip = "127.0.0.1", .port = cuePort});
    vesk::fixtures::SongBuilder& song = builder.AddSong("1", "Cues");
    song.Meter(0, 4, 4).Tempo(0, kBeatsPerMinute).Bars(static_cast<uint32_t>(bars) + 1);
    song.Track({.channel = 0, .name = "Piano"});
    for (int bar = 1; bar <= bars; ++bar) {
        const uint32_t tick = song.BarTick(static_cast<uint32_t>(bar));
        song.Note(0, tick, kNote, 100, 240);
        song.Event(CL::Osc(tick, "cue" + std::to_string(bar),
                           CL::OscProperties("/bar/" + std::to_string(bar), "N1")));
    }
    return builder;
}

bool NearXrun(Clock::time_point at, const std::vector<Clock::time_point>& xruns)
{
    return std::any_of(xruns.begin(), xruns.end(), [at](Clock::time_point xrun) {
        return at > xrun - kNearXrun && at < xrun + kNearXrun;
    });
}

bool IsBarNote(const uint8_t* bytes, size_t size)
{
    return size == 3 && bytes[0] == 0x90 && bytes[1] == kNote && bytes[2] > 0;
}

// When each bar's first note arrived at the capture port, bar 1 first.
std::vector<Clock::time_point> NoteArrivals(const vesk::fixtures::JackCapture& capture)
{
    std::vector<Clock::time_point> notes;
    for (const auto& message : capture.Messages())
        if (IsBarNote(message.bytes.data(), message.bytes.size()))
            notes.push_back(message.capturedAt);
    return notes;
}

// When each bar's first note was due, bar 1 first.
std::vector<Clock::time_point> NoteDeadlines(TimingSink& sink)
{
    std::vector<Clock::time_point> notes;
    for (const TimingSink::Record& record : sink.Take())
        if (IsBarNote(record.bytes, record.size))
            notes.push_back(record.deadline);
    return notes;
}

// Each cue's arrival against its bar's note; the count of early ones beside.
std::pair<std::vector<double>, int> Lags(const std::map<int, Clock::time_point>& cues,
                                         const std::vector<Clock::time_point>& notes,
                                         const std::vector<Clock::time_point>& xruns)
{
    std::vector<double> lags;
    int early = 0;
    for (const auto& [bar, arrivedAt] : cues) {
        if (bar < 1 || static_cast<size_t>(bar) > notes.size())
            continue;
        const Clock::time_point note = notes[static_cast<size_t>(bar) - 1];
        if (NearXrun(note, xruns))
            continue;
        const double lag = std::chrono::duration<double, std::micro>(arrivedAt - note).count();
        lags.push_back(lag);
        early += lag < 0 ? 1 : 0;
    }
    return {lags, early};
}

// The floor: sleeps until each bar's time from `start` on, then sends "/bar/<n>" from a new socket
// to the port. Returns the deadlines, bar 1 first.
std::vector<Clock::time_point> SendAtEachBar(Clock::time_point start, int bars, uint16_t port)
{
    std::vector<Clock::time_point> deadlines;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    for (int bar = 1; bar <= bars; ++bar) {
        const Clock::time_point deadline = start + std::chrono::milliseconds(2000 * (bar - 1));
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
        const timespec until{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
        }
        const QByteArray datagram = vesk::osc::EncodeOscCommand(QStringLiteral("/bar/%1").arg(bar));
        const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        ::sendto(socket, datagram.constData(), static_cast<size_t>(datagram.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ::close(socket);
        deadlines.push_back(deadline);
    }
    return deadlines;
}

void Print(const char* label, const Lateness& spread, int early)
{
    std::printf("%-28s min %8.0f us  median %8.0f us  p99 %8.0f us  max %8.0f us  early %d  (%zu)\n", label,
                spread.min, spread.median, spread.p99, spread.max, early, spread.count);
}

} // namespace

int main(int argc, char** argv)
{
    const int bars = Bars(argc, argv);
    QCoreApplication app(argc, argv);
    vesk::fixtures::DummyJackServer server("vesk_bench_osc_cues");
    if (!server.Running()) {
        std::fprintf(stderr, "no JACK server could be started\n");
        return 1;
    }
    vesk::fixtures::JackCapture capture("capture", 1 << 16);
    CueArrivals cues;
    vesk::fixtures::TempFolder showFolder;
    vesk::fixtures::TempFolder settingsFolder;
    CueShow(bars, cues.Port()).WriteTo(showFolder.Path());

    // The main window's part: a cue that arrives while playing is sent at once.
    auto sender = std::make_shared<vesk::VeskPlayerOscCallback>(cues.Port());
    QObject::connect(sender.get(), &vesk::VeskPlayerOscCallback::enqueueOscCommand, &app,
                     [&sender](CL::Osc cue, std::uint32_t delay) { sender->ExecuteEvent(cue, delay); });
    MidiPlayerOptions options;
    auto sink = std::make_shared<TimingSink>(1 << 16, std::make_shared<JackMidiOutput>(capture.PortName()));
    options.sink = sink;
    auto product =
        std::make_shared<vesk::Quenta2Interface>(showFolder.Path(), settingsFolder.Path(), sender, options);
    sender->SetInterface(product);

    std::this_thread::sleep_for(kSettle);
    CueArrivals floorArrivals;
    std::vector<Clock::time_point> floorDeadlines;
    // Half a bar off the notes, so the floor's sends never meet the cues'.
    std::thread floor([&] {
        floorDeadlines =
            SendAtEachBar(Clock::now() + std::chrono::milliseconds(1000), bars, floorArrivals.Port());
    });
    product->Play();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (static_cast<int>(cues.Arrivals().size()) >= bars || product->GetIsStopped())
            app.quit();
    });
    poll.start(100);
    app.exec();
    floor.join();
    product->Stop();
    sender->ClearInterface();

    const std::map<int, Clock::time_point> arrivals = cues.Arrivals();
    const auto [all, allEarly] = Lags(arrivals, NoteArrivals(capture), {});
    const auto [clean, cleanEarly] = Lags(arrivals, NoteArrivals(capture), capture.XrunTimes());
    const auto [due, dueEarly] = Lags(arrivals, NoteDeadlines(*sink), {});
    std::printf("%d bars, %zu cues heard, %d xruns\n", bars, arrivals.size(), capture.Xruns());
    std::printf("cue arrival against its bar's first note (negative: early)\n");
    Print("at the capture port:", Summarize(all), allEarly);
    Print("  far from any xrun:", Summarize(clean), cleanEarly);
    const Lateness dueSpread = Summarize(due);
    Print("at the note's deadline:", dueSpread, dueEarly);
    const auto [floorLate, floorEarly] = Lags(floorArrivals.Arrivals(), floorDeadlines, {});
    const Lateness floorSpread = Summarize(floorLate);
    Print("floor, a bare send:", floorSpread, floorEarly);
    const auto ratio = [](double value, double floor) { return floor > 0 ? value / floor : 0.0; };
    std::printf("cue against the floor (at the note's deadline): median %.1fx  p99 %.1fx  max %.1fx\n",
                ratio(dueSpread.median, floorSpread.median), ratio(dueSpread.p99, floorSpread.p99),
                ratio(dueSpread.max, floorSpread.max));
    std::printf("target: none early, all under %.0f us late (against the deadline): %s\n", kLateTargetUs,
                dueEarly == 0 && dueSpread.max < kLateTargetUs && dueSpread.count == static_cast<size_t>(bars)
                    ? "met"
                    : "MISSED");
    return 0;
}
