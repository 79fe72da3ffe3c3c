// The program as built, over a copy of the demo show and a private JACK server, with a scripted
// user in a process of its own (scripted_program.h): the user presses Play in the main window and
// the opening bar arrives at the only MIDI destination; then the window is closed, or the program
// gets one quit signal or two together, and it ends normally with every note it sounded released.
// Every thread it runs blocks the quit signals. A run in which the JACK server ran late (an xrun,
// as on a busy machine) is taken again.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/midi_capture_port.h"
#include "platform_testing/process_signals.h"
#include "platform_testing/program_data_home.h"
#include "platform_testing/sounding_notes.h"
#include "platform_testing/temp_folder.h"
#include "platform_testing/wait_until.h"
#include "platform_testing/xrun_free_capture.h"
#include "player_chain/quenta2_interface.h"
#include "scripted_program.h"
#include "vesk_core/editor.h"

namespace {

using vesk::e2e::Script;
using vesk::e2e::ScriptedProgram;
using vesk::fixtures::JackCapture;
using vesk::fixtures::MidiCapturePort;
using Note = MidiCapturePort::Note;
using Messages = std::vector<JackCapture::Message>;

const std::string kShowFolderName = "Lantern Players-The Lantern Fair";
constexpr int kAttempts = 3;
constexpr size_t kCaptureRoom = 1 << 16;
constexpr auto kPatience = std::chrono::seconds(30);
// Periods of 43 ms: on a loaded machine the clients' process threads wake late by more than the
// default 5 ms, an xrun that makes the run start again.
constexpr unsigned kServerPeriodFrames = 2048;
// The end asked for by closing the main window rather than by signals.
const std::vector<int> kClose;
const std::string kDiscardedLine = ": the unsaved edits of the change log were discarded.";

std::vector<Note> NoteOns(const Messages& messages)
{
    std::vector<Note> notes;
    for (const JackCapture::Message& message : messages) {
        if (MidiCapturePort::IsPitchedNoteOn(message.bytes.data(), message.bytes.size()))
            notes.emplace_back(message.bytes[0] & 0x0F, message.bytes[1]);
    }
    return notes;
}

// The opening song's note-ons before its second bar.
std::vector<Note> OpeningBar(const std::string& showFolder)
{
    vesk::fixtures::TempFolder settingsFolder;
    vesk::Quenta2Interface facade(showFolder, settingsFolder.Path(), nullptr);
    const std::string song = facade.GetCurrentSongNumber();
    const uint32_t secondBar = facade.GetChangeLogEditor()->GetBarTickIndex(song, "2");
    for (const auto& entry : std::filesystem::directory_iterator(showFolder)) {
        if (entry.path().extension() == ".showdata")
            return vesk::fixtures::SongNoteOns(vesk_midi::ShowData(entry.path().string()).GetSongData(song),
                                               secondBar);
    }
    return {};
}

std::set<std::string> FileNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool IsSustainOff(const JackCapture::Message& message, uint8_t channel)
{
    return message.bytes.size() == 3 && message.bytes[0] == (0xB0 | channel) && message.bytes[1] == 64 &&
           message.bytes[2] == 0;
}

bool IsMidiStop(const JackCapture::Message& message)
{
    return message.bytes.size() == 1 && message.bytes[0] == 0xFC;
}

std::string EndText(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return "exited with status " + std::to_string(WEXITSTATUS(waitStatus));
    if (WIFSIGNALED(waitStatus))
        return std::string("was ended by SIG") + sigabbrev_np(WTERMSIG(waitStatus));
    return "was still running when the test let it go";
}

// Sends the signals back to back, a repeated one once the program has taken the one before (the
// kernel merges a signal with the same one still pending). Returns when the last one went.
std::chrono::steady_clock::time_point SendSignals(ScriptedProgram& program,
                                                  const std::vector<int>& signalNumbers)
{
    std::chrono::steady_clock::time_point lastSent;
    for (std::size_t i = 0; i < signalNumbers.size(); ++i) {
        if (i > 0 && signalNumbers[i] == signalNumbers[i - 1])
            vesk::fixtures::WaitUntil(
                [&] { return !vesk::fixtures::SignalPending(program.Pid(), signalNumbers[i - 1]); });
        lastSent = std::chrono::steady_clock::now();
        program.Signal(signalNumbers[i]);
    }
    return lastSent;
}

// How a run of the program went, from pressing Play to its end.
struct ProgramRun {
    std::vector<Note> heard; // the pitched note-ons before the end was asked for
    size_t endAskedAt = 0;   // the messages captured by then
    std::set<Note> sounding; // the notes sounding then
    int waitStatus = -1;
    std::string errors;
    Messages messages;
};

class ProgramEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = std::make_unique<vesk::fixtures::DummyJackServer>("vesk_program_e2e", kServerPeriodFrames);
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        if (!server_->Installed())
            GTEST_SKIP() << "jackd is not installed";
        ASSERT_TRUE(server_->Running()) << "the private JACK server did not answer";
    }

    // Starts the program over the demo show of the data home, waits until that many pitched notes
    // have been heard, then asks for the end: closes the main window, or sends the signals back to
    // back. None when no run was free of xruns (a failure is then added).
    std::optional<ProgramRun> PlayAndEnd(size_t notesBeforeEnd, const std::vector<int>& ending, Script script)
    {
        ProgramRun run;
        const auto captured = vesk::fixtures::CaptureWithoutXrun(
            kAttempts, kCaptureRoom, [&](JackCapture& capture) -> vesk::fixtures::ScenarioVerdict {
                run = {};
                ScriptedProgram program(script);
                // An xrun before Play touches nothing the run checks.
                const auto xrunWhilePlaying = [&] {
                    const auto pressed = program.PlayPressedAt();
                    return pressed && vesk::fixtures::XrunSince(capture, *pressed);
                };
                const bool heard = vesk::fixtures::WaitUntil(
                    [&] {
                        return !program.Running() || xrunWhilePlaying() ||
                               NoteOns(capture.Messages()).size() >= notesBeforeEnd;
                    },
                    kPatience);
                const auto playedFrom = program.PlayPressedAt().value_or(std::chrono::steady_clock::now());
                if (!heard || !program.Running() || xrunWhilePlaying()) {
                    run.errors = program.Errors();
                    run.waitStatus = program.Wait(std::chrono::milliseconds(0)).value_or(-1);
                    return {false, playedFrom};
                }
                const Messages before = capture.Messages();
                run.heard = NoteOns(before);
                run.endAskedAt = before.size();
                run.sounding = vesk::fixtures::SoundingNotes(before);
                EXPECT_EQ(vesk::fixtures::ThreadsNotBlocking(program.Pid(), {SIGTERM, SIGINT, SIGHUP}),
                          std::vector<std::string>{})
                    << "threads that a quit signal can interrupt";
                EXPECT_TRUE(vesk::fixtures::SignalIgnored(program.Pid(), SIGXFSZ))
                    << "a write past the file size limit would end the program";
                if (ending.empty())
                    program.EndInput();
                SendSignals(program, ending);
                const std::optional<int> status = program.Wait(kPatience);
                run.errors = program.Errors();
                run.waitStatus = status.value_or(-1);
                return {status.has_value(), playedFrom};
            });
        if (!captured) {
            ADD_FAILURE() << "the JACK server ran late in every run; the last one " << EndText(run.waitStatus)
                          << ", its errors:\n"
                          << run.errors;
            return std::nullopt;
        }
        EXPECT_TRUE(captured->completed) << "the program did not play and end; its errors:\n" << run.errors;
        run.messages = captured->messages;
        return run;
    }

    // Every note the program sounded is released, and after the end was asked for, each channel
    // sounding then has its sustain pedal lifted and the beat clock is stopped.
    static void ExpectSilenced(const ProgramRun& run)
    {
        EXPECT_FALSE(run.sounding.empty()) << "nothing sounded when the end was asked for";
        EXPECT_TRUE(vesk::fixtures::SoundingNotes(run.messages).empty());
        const auto after = run.messages.begin() + static_cast<std::ptrdiff_t>(run.endAskedAt);
        std::set<uint8_t> channels;
        for (const Note& note : run.sounding)
            channels.insert(note.first);
        for (uint8_t channel : channels) {
            EXPECT_TRUE(
                std::any_of(after, run.messages.end(),
                            [channel](const auto& message) { return IsSustainOff(message, channel); }))
                << "no sustain-off on channel " << int(channel);
        }
        EXPECT_TRUE(std::any_of(after, run.messages.end(), IsMidiStop)) << "no MIDI Stop";
    }

    static std::unique_ptr<vesk::fixtures::DummyJackServer> server_;
};

std::unique_ptr<vesk::fixtures::DummyJackServer> ProgramEndToEnd::server_;

TEST_F(ProgramEndToEnd, PlayInTheWindowIsHeardAndClosingEndsTheProgram)
{
    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, kShowFolderName);
    const std::vector<Note> expected = OpeningBar(home.ShowFolder());
    ASSERT_FALSE(expected.empty());

    const std::optional<ProgramRun> run = PlayAndEnd(expected.size(), kClose, {});
    ASSERT_TRUE(run);
    EXPECT_EQ(EndText(run->waitStatus), "exited with status 0") << run->errors;
    ASSERT_GE(run->heard.size(), expected.size());
    EXPECT_EQ(std::vector<Note>(run->heard.begin(), run->heard.begin() + expected.size()), expected);
    ExpectSilenced(*run);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(home.DataFolder()) / "vesk_ov_error_log.txt"));
}

// A quit signal takes the road of a close without its question: nothing is saved, and unsaved
// edits are said to be discarded. Two together, as a session that ends sends them, end it the same
// way: the second one only once the output is silent, with the same status.
TEST_F(ProgramEndToEnd, AQuitSignalWhilePlayingEndsTheProgramAsACloseDoes)
{
    const struct {
        std::vector<int> signalNumbers;
        bool makeEdit;
    } cases[] = {
        {{SIGTERM}, true},
        {{SIGINT}, false},
        {{SIGHUP, SIGTERM}, true},
        {{SIGTERM, SIGTERM}, false},
    };
    for (const auto& c : cases) {
        std::string names;
        for (int signalNumber : c.signalNumbers)
            names += std::string(" SIG") + sigabbrev_np(signalNumber);
        SCOPED_TRACE(names);
        const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, kShowFolderName);
        const std::set<std::string> showFiles = FileNames(home.ShowFolder());

        // Soon after the first note: the shorter the run, the likelier it meets no xrun.
        const std::optional<ProgramRun> run = PlayAndEnd(1, c.signalNumbers, {.makeEdit = c.makeEdit});
        ASSERT_TRUE(run);
        EXPECT_EQ(EndText(run->waitStatus), "exited with status 0") << run->errors;
        ExpectSilenced(*run);
        const std::string line =
            "Ended by SIG" + std::string(sigabbrev_np(c.signalNumbers[0])) + kDiscardedLine;
        const bool told = run->errors.find(line) != std::string::npos;
        EXPECT_EQ(told, c.makeEdit) << run->errors;
        EXPECT_EQ(run->errors.find(kDiscardedLine), run->errors.rfind(kDiscardedLine)) << "said once";
        EXPECT_EQ(FileNames(home.ShowFolder()), showFiles) << "no change log saved";
    }
}

// The GUI thread stops answering while the song plays: the first signal is never handled and
// nothing silences the output, so the second one ends the program by its default action a second
// after it came. (Its JACK client then goes without closing, which the server may take as an
// xrun: the capture is not checked.)
TEST_F(ProgramEndToEnd, ASecondSignalEndsAProgramThatStoppedAnsweringASecondAfterIt)
{
    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, kShowFolderName);
    JackCapture capture("capture", kCaptureRoom);
    ASSERT_TRUE(capture.Running());
    ScriptedProgram program({.stallAfterPlay = true});
    ASSERT_TRUE(vesk::fixtures::WaitUntil(
        [&] { return !program.Running() || !NoteOns(capture.Messages()).empty(); }, kPatience));
    ASSERT_TRUE(program.Running()) << program.Errors();

    const auto secondSent = SendSignals(program, {SIGTERM, SIGTERM});
    const std::optional<int> status = program.Wait(kPatience);
    const auto endedAfter = std::chrono::steady_clock::now() - secondSent;
    ASSERT_TRUE(status) << "still running; its errors:\n" << program.Errors();
    EXPECT_EQ(EndText(*status), "was ended by SIGTERM") << program.Errors();
    EXPECT_GE(endedAfter, std::chrono::seconds(1));
    // Well above the second it waits: it did not hang.
    EXPECT_LT(endedAfter, std::chrono::seconds(10));
}

} // namespace
