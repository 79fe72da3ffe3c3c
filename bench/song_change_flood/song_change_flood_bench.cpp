// Floods of song changes against the running main window over the demo show: learned MIDI Next
// and Previous Song commands on a virtual MIDI input, then "/vesk/song/N/play" over OSC, each at
// 100 commands a second for 10 s, twice. For each flood: the gaps of a 10 ms heartbeat timer on
// the GUI thread, how soon after the flood's end the GUI thread answers a queued call and the
// window's editing views show the last song, whether every command changed the song, and the
// resident memory once the window has settled. Last, the window is asked to close halfway through
// a MIDI flood: how soon the close arrives and how long releasing the window and the player takes.
//   bench_song_change_flood [--rate N] [--seconds N] [--only midi|osc]

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>
#include <QUdpSocket>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controller/edit_controller.h"
#include "factory/quenta_player_factory.h"
#include "heartbeat.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "platform_testing/program_data_home.h"
#include "player_chain/quenta2_interface.h"
#include "sequencer/null_sink.h"
#include "song_change_floods.h"
#include "vesk_core/event_observer.h"
#include "vesk_midi/virtual_ports.h"
#include "vesk_osc/OscSettings.h"

Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_quenta2_uiPlugin)

namespace {

using vesk::bench::FloodClock;

const std::string kDemoShowFolder = "Lantern Players-The Lantern Fair";
constexpr int kSongLoadedCode = 1;
constexpr int kSettleMs = 3000;
constexpr int kAnswerLimitMs = 60000;

// The product with OSC on, its player on the real clock with its MIDI dropped.
class FloodFactory : public vesk::qt::QuentaPlayerFactory {
public:
    FloodFactory()
    {
        oscEnable = true;
        showRehearsalNotice = false;
    }
    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<vesk::PlayerOscCallback> osc) override
    {
        MidiPlayerOptions options;
        options.sink = std::make_shared<sequencer::NullSink>();
        options.realTimePriority = false;
        return std::make_unique<vesk::Quenta2Interface>(
            showFolder.toStdString(), GetPlayerFolder().toStdString(), std::move(osc), options);
    }
};

std::uint16_t FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

double ResidentMb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field))) / 1024.0;
    }
    return 0.0;
}

// Runs the event loop for a while.
void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double MsBetween(FloodClock::time_point from, FloodClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Counts the songs the player loaded and keeps the last, on the GUI channel's thread.
class SongLoadCounter {
public:
    SongLoadCounter()
    {
        observer_.SetCallbackFunc(
            [](int, int, const char* song, void* context) {
                auto* counter = static_cast<SongLoadCounter*>(context);
                std::lock_guard lock(counter->mutex_);
                ++counter->loads_;
                counter->last_ = song;
            },
            this);
        observer_.RegisterSongLoaded(kSongLoadedCode);
    }
    int Loads() const
    {
        std::lock_guard lock(mutex_);
        return loads_;
    }
    std::string Last() const
    {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    mutable std::mutex mutex_;
    int loads_ = 0;
    std::string last_;
    notify::EventObserver observer_;
};

struct FloodOutcome {
    bool answered = false;
    // From the last command to the GUI thread's answer to a call queued then.
    double answerMs = 0.0;
    // From the last command to the window's editing views over the player's last song; negative
    // when they never got there.
    double lastSongMs = -1.0;
    double p50Ms = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
    int songLoads = 0;
    std::string lastLoaded;
    std::string playerSong;
    std::string windowSong;
};

std::string WindowSong(vesk::qt::MusicalMainController& main)
{
    vesk::qt::EditController* edits = main.GetEditController();
    return edits ? edits->GetEditModel()->GetCurrentSong() : std::string();
}

// One flood against the window: the heartbeat runs through the flood until the GUI thread answers
// a call queued after the last command; then the window is watched until it shows the last song.
FloodOutcome RunFlood(vesk::qt::MusicalMainController& main, int count, int perSecond,
                      vesk::bench::SendCommand send)
{
    FloodOutcome outcome;
    SongLoadCounter counter;
    QObject answerContext;
    FloodClock::time_point floodEnd;
    QEventLoop loop;

    vesk::bench::Heartbeat heartbeat;
    heartbeat.Start();
    vesk::bench::Flood flood(count, perSecond, std::move(send), [&](FloodClock::time_point end) {
        floodEnd = end;
        QMetaObject::invokeMethod(
            &answerContext,
            [&] {
                outcome.answered = true;
                outcome.answerMs = MsBetween(floodEnd, FloodClock::now());
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    QTimer::singleShot(count * 1000 / perSecond + kAnswerLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    heartbeat.Stop();
    flood.Join();

    const std::vector<double> gaps = heartbeat.SortedGapsMs();
    outcome.p50Ms = vesk::bench::Percentile(gaps, 0.50);
    outcome.p99Ms = vesk::bench::Percentile(gaps, 0.99);
    outcome.maxMs = gaps.empty() ? 0.0 : gaps.back();

    // The last commands may still be on their way to the player.
    QElapsedTimer watch;
    watch.start();
    while (counter.Loads() < count && watch.elapsed() < kAnswerLimitMs)
        RunFor(5);
    outcome.playerSong = main.GetPlayer()->GetCurrentSongNumber();
    while (WindowSong(main) != outcome.playerSong && watch.elapsed() < kAnswerLimitMs)
        RunFor(5);
    if (WindowSong(main) == outcome.playerSong)
        outcome.lastSongMs = MsBetween(floodEnd, FloodClock::now());
    main.Stop_();
    RunFor(kSettleMs);
    outcome.windowSong = WindowSong(main);
    outcome.songLoads = counter.Loads();
    outcome.lastLoaded = counter.Last();
    return outcome;
}

void Print(const char* label, int round, int count, const FloodOutcome& outcome)
{
    std::printf(
        "%s flood %d: heartbeat gap p50 %.1f ms, p99 %.1f ms, max %.1f ms; GUI thread answered %s%.0f ms "
        "after the flood; window on the last song after %.0f ms; %d of %d commands loaded a song; "
        "last song loaded %s, player's %s, window's %s; resident %.0f MB (peak %.0f MB)\n",
        label, round, outcome.p50Ms, outcome.p99Ms, outcome.maxMs, outcome.answered ? "" : "NOT within ",
        outcome.answered ? outcome.answerMs : kAnswerLimitMs, outcome.lastSongMs, outcome.songLoads, count,
        outcome.lastLoaded.c_str(), outcome.playerSong.c_str(), outcome.windowSong.c_str(),
        ResidentMb("VmRSS:"), ResidentMb("VmHWM:"));
    std::fflush(stdout);
}

// Asks the window to close halfway through a MIDI flood, as the window system does, then releases
// the window and its player as the program does once its event loop has ended.
void MeasureQuitDuringFlood(std::unique_ptr<vesk::qt::MusicalMainController>& main, int count, int perSecond)
{
    QObject* window = main->GetQmlObject();
    FloodClock::time_point asked;
    FloodClock::time_point closing;
    QEventLoop loop;
    QObject::connect(main.get(), &vesk::qt::MusicalMainController::Closing, &loop, [&] {
        closing = FloodClock::now();
        loop.quit();
    });
    const vesk::bench::SendCommand midi = vesk::bench::MidiSongCommands::Sender();
    vesk::bench::Flood flood(
        count, perSecond,
        [&](int index) {
            midi(index);
            if (index == count / 2) {
                asked = FloodClock::now();
                QCoreApplication::postEvent(window, new QCloseEvent);
            }
        },
        [](FloodClock::time_point) {});
    QTimer::singleShot(count * 1000 / perSecond + kAnswerLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    const FloodClock::time_point released = FloodClock::now();
    main.reset();
    const FloodClock::time_point gone = FloodClock::now();
    flood.Join();
    std::printf(
        "close asked halfway through a MIDI flood: the window had it after %.0f ms; releasing the window "
        "and the player took %.0f ms\n",
        closing == FloodClock::time_point() ? -1.0 : MsBetween(asked, closing), MsBetween(released, gone));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int perSecond = 100;
    int seconds = 10;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            perSecond = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
    }
    const int count = perSecond * seconds;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, kDemoShowFolder);
    vesk_midi::testing::SetVirtualSources({"Flood Pad"});
    vesk_midi::testing::SetVirtualDestinations({"Flood Synth"});

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    FloodFactory factory;
    const std::uint16_t port = FreeUdpPort();
    if (!vesk::osc::OscSettings(true, port)
             .Save(vesk::osc::OscSettings::PathIn(factory.GetPlayerFolder().toStdString()))) {
        std::fprintf(stderr, "The OSC settings could not be written.\n");
        return 1;
    }
    auto main = std::make_unique<vesk::qt::MusicalMainController>(&engine, &factory,
                                                                  QString::fromStdString(home.ShowFolder()));
    std::shared_ptr<Interface> player = main->GetPlayer();
    player->SetMidiCommand(3, 0x90, vesk::bench::MidiSongCommands::channel,
                           vesk::bench::MidiSongCommands::nextSongNote);
    player->SetMidiCommand(4, 0x90, vesk::bench::MidiSongCommands::channel,
                           vesk::bench::MidiSongCommands::previousSongNote);
    player->SetMidiSource(0);

    std::vector<std::string> songs;
    for (const auto& [number, name] : player->GetSongNamesBySongNumber())
        songs.push_back(number);
    RunFor(kSettleMs);
    std::printf("%d song changes a second for %d s over %zu songs; resident before %.0f MB\n", perSecond,
                seconds, songs.size(), ResidentMb("VmRSS:"));

    for (int round = 1; round <= 2 && only != "osc"; ++round) {
        player->LoadSong(songs.front());
        RunFor(kSettleMs);
        const FloodOutcome outcome =
            RunFlood(*main, count, perSecond, vesk::bench::MidiSongCommands::Sender());
        Print("MIDI", round, count, outcome);
    }
    for (int round = 1; round <= 2 && only != "midi"; ++round) {
        player->LoadSong(songs.front());
        RunFor(kSettleMs);
        const FloodOutcome outcome =
            RunFlood(*main, count, perSecond, vesk::bench::OscSongCommands::Sender(songs, port));
        Print("OSC ", round, count, outcome);
    }
    player->LoadSong(songs.front());
    player.reset();
    RunFor(kSettleMs);
    MeasureQuitDuringFlood(main, count, perSecond);
    vesk_midi::testing::SetVirtualSources({});
    vesk_midi::testing::SetVirtualDestinations({});
    return 0;
}
