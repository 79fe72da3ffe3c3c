// The program as built, over a copy of the demo show and a private JACK server: the user presses
// Play in the main window, the opening bar arrives at the only MIDI destination, and closing the
// window ends the program normally. The session runs inside the program's own event loop; it is
// scheduled from a start-up routine, as the application object creates the Qt application itself.

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/quenta_app.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/midi_capture_port.h"
#include "platform_testing/program_data_home.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/quenta2_interface.h"
#include "vesk_core/editor.h"
#include "window_driver.h"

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

// The product greets with its rehearsal notice; the user presses OK, then Play.
void PressPlay()
{
    if (!window_driver::DismissMessages())
        return Fail("a start-up message stays on screen");
    QQuickWindow* window = window_driver::FindWindow(QStringLiteral("Quenta - "));
    if (window == nullptr)
        return Fail("no main window");
    if (!window_driver::Click(window, QStringLiteral("playButton")))
        return Fail("no Play button to click");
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

    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, kShowFolderName);
    vesk::fixtures::TempFolder scratchSettings;
    const std::vector<Note> expected = OpeningBar(home.ShowFolder(), scratchSettings.Path());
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
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(home.DataFolder()) / "vesk_ov_error_log.txt"));
}

} // namespace
