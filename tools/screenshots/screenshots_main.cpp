// Runs the program over a copy of the demo show and saves what the screen shows at moments of a
// user's session: the greeting open over the main window, the main window stopped, the vamp and
// caesura tools open over it, the edit panel on its marker list with an edit selected, the timeline
// zoomed in, the timelines of the fourth song and of the first again, the mixer with a track soloed,
// the main window playing with the status banner lit, the score with one page and with two, and the
// open menu. With "osc", the program runs with OSC switched on and the session saves the OSC windows
// instead; with "midi", the session saves the MIDI manager over virtual MIDI inputs; with "audio", it
// runs with its audio settings switched on and the session saves the audio settings window; with
// "output-paths", the output-paths window and its tool window over two audio devices of its own. The
// session runs inside the program's event loop, scheduled from a start-up routine, as the
// application object creates the Qt application.
//   quenta2_screenshots <output folder> [osc|midi|audio|output-paths]

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/musical_app.h"
#include "app/quenta_app.h"
#include "audio_window_session.h"
#include "factory/quenta_player_factory.h"
#include "midi_manager_session.h"
#include "osc_windows_session.h"
#include "output_paths_session.h"
#include "platform_testing/program_data_home.h"
#include "sfx/device_control_win32.h"
#include "window_driver.h"

namespace {

const QString kMainWindowTitle = QStringLiteral("Quenta - ");
constexpr int kSettleMs = 400;
// Long enough for the banner to have moved on a few beats.
constexpr int kPlayingMs = 3000;

QString outputFolder;
bool failed = false;

void Fail(const char* why)
{
    std::cerr << "Screenshots failed: " << why << std::endl;
    failed = true;
    QCoreApplication::exit(1);
}

// The whole virtual screen, after the windows have had time to paint.
bool SaveScreen(const char* name)
{
    QTest::qWait(kSettleMs);
    const QString path = QDir(outputFolder).filePath(QString::fromLatin1(name));
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path))
        return false;
    std::cout << path.toStdString() << std::endl;
    return true;
}

// The score tab with one page, then with a spread of two, then the menu open on its Player entries.
void SaveScoreAndMenu(QQuickWindow* window)
{
    if (!window_driver::Click(window, QStringLiteral("scoreTab")))
        return Fail("no Score tab");
    if (!SaveScreen("main-window-score.png"))
        return Fail("cannot save main-window-score.png");
    if (!window_driver::Click(window, QStringLiteral("pageModeButton")) ||
        !window_driver::Click(window, QStringLiteral("nextPageButton")))
        return Fail("no score buttons");
    // The player's page report comes first, then the two pages load.
    QTest::qWait(kSettleMs);
    if (!SaveScreen("main-window-score-two-pages.png"))
        return Fail("cannot save main-window-score-two-pages.png");
    if (!window_driver::Click(window, QStringLiteral("musicEditTab")) ||
        !window_driver::Click(window, QStringLiteral("menuIcon")))
        return Fail("no menu");
    // Open "Player", the third entry of 40 pixels below the icon.
    QTest::qWait(kSettleMs);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 30 + 2 * 40 + 20));
    if (!SaveScreen("main-window-menu.png"))
        return Fail("cannot save main-window-menu.png");
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::keyClick(window, Qt::Key_Escape);
}

// An edit tool's window over the main window, opened as the edit bar's button opens it on the
// selection's ticks, saved and closed again.
bool SaveToolWindow(QQuickWindow* window, const char* request, int start, int end, const QString& title,
                    const char* name)
{
    const bool opened = end < 0
                            ? QMetaObject::invokeMethod(window, request, Q_ARG(int, start))
                            : QMetaObject::invokeMethod(window, request, Q_ARG(int, start), Q_ARG(int, end));
    QQuickWindow* tool = opened ? window_driver::FindWindow(title) : nullptr;
    if (tool == nullptr || !QTest::qWaitForWindowExposed(tool))
        return false;
    const bool saved = SaveScreen(name);
    tool->close();
    return saved;
}

// The edit panel with its marker list shown and the first edit of the event list selected, as a
// click on its row selects it.
bool SaveEditPanel(QQuickWindow* window)
{
    auto* eventList = window->findChild<QObject*>(QStringLiteral("eventList"));
    return window_driver::Click(window, QStringLiteral("markerListTab")) && eventList != nullptr &&
           eventList->setProperty("currentIndex", 0) &&
           QMetaObject::invokeMethod(eventList, "currentItemChanged", Q_ARG(int, 0)) &&
           SaveScreen("main-window-edit-panel.png");
}

// The timeline zoomed in by two presses of its "+" button, then zoomed back out.
bool SaveZoomedTimeline(QQuickWindow* window)
{
    const QString zoomIn = QStringLiteral("zoomInButton");
    const QString zoomOut = QStringLiteral("zoomOutButton");
    if (!window_driver::Click(window, zoomIn) || !window_driver::Click(window, zoomIn))
        return false;
    const bool saved = SaveScreen("main-window-timeline-zoomed.png");
    const bool zoomedOut = window_driver::Click(window, zoomOut) && window_driver::Click(window, zoomOut);
    // Away from the button, so its tool tip does not show in the next shots.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 10));
    return zoomedOut && saved;
}

// The timeline of the song at that row of the playlist, loaded as a click on its row loads it.
bool SaveSongTimeline(QQuickWindow* window, int row, const char* name)
{
    auto* songList = window->findChild<QObject*>(QStringLiteral("songList"));
    return songList != nullptr && QMetaObject::invokeMethod(songList, "itemClicked", Q_ARG(int, row)) &&
           SaveScreen(name);
}

void SaveGreetingThenStopped()
{
    QQuickWindow* window = window_driver::FindWindow(kMainWindowTitle);
    if (window == nullptr || !QTest::qWaitForWindowExposed(window))
        return Fail("no main window");
    if (!SaveScreen("main-window-dialog.png"))
        return Fail("cannot save main-window-dialog.png");
    if (!window_driver::DismissMessages())
        return Fail("a start-up message stays on screen");
    if (!SaveScreen("main-window-stopped.png"))
        return Fail("cannot save main-window-stopped.png");
    if (!SaveToolWindow(window, "vampButtonPressed", 3840, 7680, QStringLiteral("Create Vamp"),
                        "vamp-tool.png"))
        return Fail("cannot save vamp-tool.png");
    if (!SaveToolWindow(window, "caesuraButtonPressed", 5760, -1, QStringLiteral("Create Caesura"),
                        "caesura-tool.png"))
        return Fail("cannot save caesura-tool.png");
    if (!SaveEditPanel(window))
        return Fail("cannot save main-window-edit-panel.png");
    if (!SaveZoomedTimeline(window))
        return Fail("cannot save main-window-timeline-zoomed.png");
    if (!SaveSongTimeline(window, 3, "main-window-timeline-song4.png"))
        return Fail("cannot save main-window-timeline-song4.png");
    if (!SaveSongTimeline(window, 0, "main-window-timeline-song1.png"))
        return Fail("cannot save main-window-timeline-song1.png");
    // The mixer with a track soloed, released again before playing.
    if (!window_driver::Click(window, QStringLiteral("mixerTab")) ||
        !window_driver::Click(window, QStringLiteral("trackSoloButton")))
        return Fail("no mixer track");
    // Away from the button, so it shows as soloed rather than hovered.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 10));
    if (!SaveScreen("main-window-mixer.png"))
        return Fail("cannot save main-window-mixer.png");
    window_driver::Click(window, QStringLiteral("trackSoloButton"));
    if (!window_driver::Click(window, QStringLiteral("playButton")))
        return Fail("no Play button");
    // Away from the button, so no tool tip covers the window.
    QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 10));
    QTimer::singleShot(kPlayingMs, window, [window] {
        if (!SaveScreen("main-window-playing.png"))
            return Fail("cannot save main-window-playing.png");
        window_driver::Click(window, QStringLiteral("stopButton"));
        SaveScoreAndMenu(window);
        window->close();
    });
}

void ScheduleSession()
{
    QTimer::singleShot(0, &SaveGreetingThenStopped);
}

void ScheduleOscSession()
{
    QTimer::singleShot(0, [] { screenshots::RunOscWindowsSession(&SaveScreen, &Fail); });
}

void ScheduleMidiSession()
{
    QTimer::singleShot(0, [] { screenshots::RunMidiManagerSession(&SaveScreen, &Fail); });
}

void ScheduleAudioSession()
{
    QTimer::singleShot(0, [] { screenshots::RunAudioWindowSession(&SaveScreen, &Fail); });
}

void ScheduleOutputPathsSession()
{
    QTimer::singleShot(0, [] { screenshots::RunOutputPathsSession(&SaveScreen, &Fail); });
}

// The product with OSC switched on, as its OSC windows need.
class OscProductFactory : public vesk::qt::QuentaPlayerFactory {
public:
    OscProductFactory() { oscEnable = true; }
};

// The product with its audio settings entry switched on.
class AudioProductFactory : public vesk::qt::QuentaPlayerFactory {
public:
    AudioProductFactory() { showAudioManager = true; }
};

struct Session {
    std::string name;
    void (*schedule)();
    std::function<void()> prepare;
    std::function<std::unique_ptr<vesk::qt::QuentaPlayerFactory>()> factory;
};

const Session* FindSession(const std::string& name)
{
    static const std::vector<Session> sessions{
        {"", &ScheduleSession, {}, {}},
        {"osc", &ScheduleOscSession, {}, [] { return std::make_unique<OscProductFactory>(); }},
        {"midi", &ScheduleMidiSession, &screenshots::OfferVirtualMidiInputs, {}},
        {"audio", &ScheduleAudioSession, {}, [] { return std::make_unique<AudioProductFactory>(); }},
        {"output-paths",
         &ScheduleOutputPathsSession,
         [] {
             vesk::audio::SetFakeOutputDevicesForTesting(
                 {{"Default Output", "default"}, {"USB Audio Interface", "hw:CARD=USB,DEV=0"}});
         },
         {}},
    };
    for (const Session& session : sessions)
        if (session.name == name)
            return &session;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const Session* session = argc == 2 ? FindSession("") : argc == 3 ? FindSession(argv[2]) : nullptr;
    if (!session) {
        std::cerr << "usage: quenta2_screenshots <output folder> [osc|midi|audio|output-paths]" << std::endl;
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outputFolder);
    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, "Lantern Players-The Lantern Fair");

    int programArgc = 1;
    char name[] = "quenta2";
    char* programArgv[] = {name, nullptr};
    if (session->prepare)
        session->prepare();
    qAddPreRoutine(session->schedule);
    if (session->factory) {
        vesk::qt::MusicalApp program(programArgc, programArgv, session->factory());
        return failed ? 1 : program.ExitStatus();
    }
    vesk::qt::QuentaApp program(programArgc, programArgv);
    return failed ? 1 : program.ExitStatus();
}
