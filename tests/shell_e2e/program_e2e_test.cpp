// The program as built, over a copy of the demo show and a private JACK server: the user presses
// Play in the main window, the opening bar arrives at the only MIDI destination, and closing the
// window ends the program normally. The session runs inside the program's own event loop; it is
// scheduled from a start-up routine, as the application object creates the Qt application itself.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/quenta_app.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/midi_capture_port.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/quenta2_interface.h"
#include "vesk_core/editor.h"

namespace {

using vesk::fixtures::MidiCapturePort;
using Note = MidiCapturePort::Note;

const std::string kShowFolderName = "Lantern Players-The Lantern Fair";
constexpr int kSessionFailed = 2;
constexpr auto kPatience = std::chrono::seconds(20);

// What the session needs while the program runs.
struct Session {
    MidiCapturePort* capture = nullptr;
    size_t expectedNotes = 0;
    std::chrono::steady_clock::time_point deadline;
    std::string failure;
};
Session session;

void Fail(const std::string& why)
{
    session.failure = why;
    QCoreApplication::exit(kSessionFailed);
}

QQuickWindow* MainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->title().startsWith(QStringLiteral("Quenta - ")))
            return qobject_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

// Closes the window once the opening bar has arrived.
void CloseWhenHeard(QQuickWindow* window)
{
    if (session.capture->NoteOns().size() >= session.expectedNotes) {
        window->close();
        return;
    }
    if (std::chrono::steady_clock::now() > session.deadline) {
        Fail("the opening bar did not arrive");
        return;
    }
    QTimer::singleShot(20, window, [window] { CloseWhenHeard(window); });
}

// Presses OK on each start-up message (the product greets with its rehearsal notice).
bool DismissMessages()
{
    for (int shown = 0; shown < 5; ++shown) {
        QWindow* message = nullptr;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible() && window->property("showCheckbox").isValid())
                message = window;
        }
        if (message == nullptr)
            return true;
        message->requestActivate();
        if (!QTest::qWaitForWindowActive(message))
            return false;
        QTest::keyClick(message, Qt::Key_Return);
    }
    return false;
}

void PressPlay()
{
    if (!DismissMessages())
        return Fail("a start-up message stays on screen");
    QQuickWindow* window = MainWindow();
    if (window == nullptr)
        return Fail("no main window");
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return Fail("the main window is not active");
    auto* play = window->findChild<QQuickItem*>(QStringLiteral("playButton"));
    if (play == nullptr)
        return Fail("no Play button");
    const QPointF centre = play->mapToScene(QPointF(play->width() / 2, play->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    session.deadline = std::chrono::steady_clock::now() + kPatience;
    CloseWhenHeard(window);
}

// Runs when the program creates its Qt application; the first event then comes after the
// launcher has opened the main window.
void ScheduleSession()
{
    QTimer::singleShot(0, &PressPlay);
}

// The opening song's note-ons before its second bar.
std::vector<Note> OpeningBar(const std::string& showFolder, const std::string& settingsFolder)
{
    vesk::Quenta2Interface facade(showFolder, settingsFolder, nullptr);
    const std::string song = facade.GetCurrentSongNumber();
    const uint32_t secondBar = facade.GetChangeLogEditor()->GetBarTickIndex(song, "2");
    for (const auto& entry : std::filesystem::directory_iterator(showFolder)) {
        if (entry.path().extension() == ".showdata")
            return vesk::fixtures::SongNoteOns(vesk_midi::ShowData(entry.path().string()).GetSongData(song),
                                               secondBar);
    }
    return {};
}

TEST(ProgramEndToEnd, PlayInTheWindowIsHeardAndClosingEndsTheProgram)
{
    vesk::fixtures::DummyJackServer server("vesk_program_e2e");
    if (!server.Running())
        GTEST_SKIP() << "no JACK server could be started";
    MidiCapturePort capture;

    vesk::fixtures::TempFolder home;
    const std::filesystem::path dataFolder = std::filesystem::path(home.Path()) / "data" / "quenta";
    const std::filesystem::path showFolder = dataFolder / kShowFolderName;
    std::filesystem::create_directories(showFolder);
    std::filesystem::copy(VESK_DEMO_SHOW_DIR, showFolder, std::filesystem::copy_options::recursive);
    std::ofstream(dataFolder / "show_settings.vesk") << R"({"showFolder": ")" << kShowFolderName << R"("})";
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);

    vesk::fixtures::TempFolder scratchSettings;
    const std::vector<Note> expected = OpeningBar(showFolder.string(), scratchSettings.Path());
    ASSERT_FALSE(expected.empty());
    session.capture = &capture;
    session.expectedNotes = expected.size();

    qAddPreRoutine(&ScheduleSession);
    int argc = 1;
    char name[] = "quenta2";
    char* argv[] = {name, nullptr};
    int status = -1;
    {
        vesk::qt::QuentaApp program(argc, argv);
        status = program.ExitStatus();
    }
    EXPECT_EQ(status, 0) << session.failure;

    std::vector<Note> received = capture.NoteOns();
    ASSERT_GE(received.size(), expected.size());
    received.resize(expected.size());
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "vesk_ov_error_log.txt"));
}

} // namespace
