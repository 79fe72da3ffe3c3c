// The real playback thread: bounded waits only, no timing assertions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "kit/thread_names.h"
#include "midi_player_fixture.h"
#include "platform_testing/temp_folder.h"
#include "platform_testing/wait_until.h"
#include "player_osc_callback.h"
#include "player_state.h"
#include "sequencer/midi_clock.h"
#include "show_control.h"
#include "vesk_core/events.h"

namespace midi_player_test {
namespace {

using namespace std::chrono_literals;
using sequencer::RecordedMessage;
using vesk::fixtures::WaitUntil;

// Upper limit for the waits on a future and on a report. Those waits end as soon as their
// condition holds, so a passing run does not spend this time.
constexpr auto kPatience = 10s;

// Searches a local list taken from the sink, so the playback thread can go on recording while the
// test looks. A sink with no messages yet gives false, which lets WaitUntil poll this from the
// start of playback.
bool HasNoteOn(sequencer::RecordingSink& sink, uint8_t channel, uint8_t note)
{
    const std::vector<RecordedMessage> sent = sink.Messages();
    return FindFirst(sent, [&](const RecordedMessage& m) { return IsNoteOnOf(m, channel, note); })
        .has_value();
}

TEST(MidiPlayerRealTime, PlaysOnItsThreadAndStopsAtOnce)
{
    // The false makes the fixture play on the real thread, so the test has to wait for progress
    // instead of stepping ticks itself.
    PlayerFixture f({}, false);
    f.Player().SetTempoScale(4.0);
    f.Player().Play();
    // Stopping before anything has sounded would prove little, so the test first waits until the
    // song is well under way.
    ASSERT_TRUE(WaitUntil([&] { return HasNoteOn(f.Sink(), 0, 64); }));
    f.Player().StopPlayback();
    // Read after StopPlayback has returned. Messages stamped up to this moment may belong to
    // normal playback and are skipped below; later ones must be part of the silencing.
    const auto stopped = sequencer::PlaybackClock::now();
    const uint32_t stoppedAt = f.Player().GetPosition();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(f.Player().GetPosition(), stoppedAt);
    // After the stop only its silence goes out: note-offs, sustain released, the clock's Stop.
    const std::vector<RecordedMessage> sent = f.Take();
    // Starts at 1 because each message is compared with the one before it. Equal times are
    // accepted, and a list of one or none compares nothing.
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_LE(sent[i - 1].sentAt, sent[i].sentAt);
    for (const RecordedMessage& message : sent) {
        if (message.sentAt <= stopped)
            continue;
        // The mask drops the channel, so 0x81, a note-off on channel 1, becomes 0x80. The clock's
        // Stop has no channel and is compared as a whole byte. The data bytes are read just for a
        // controller message, so a one-byte clock message is not indexed past its end.
        const uint8_t kind = message.bytes[0] & 0xF0;
        EXPECT_TRUE(kind == kNoteOff ||
                    (kind == kControl && message.bytes[1] == 64 && message.bytes[2] == 0) ||
                    message.bytes[0] == sequencer::MidiClockGenerator::kStop)
            << int(message.bytes[0]);
    }
}

TEST(MidiPlayerRealTime, FadeCompletionMayStopOrChangeSongFromThePlaybackThread)
{
    // The three transport calls a fade completion makes here, each tried on a fresh player. All of
    // them run on the thread they are asking to stop, so an implementation that waited for that
    // thread would hang.
    enum class Then { Stop, UserStop, NextSong };
    for (const Then then : {Then::Stop, Then::UserStop, Then::NextSong}) {
        SCOPED_TRACE(static_cast<int>(then));
        PlayerFixture f({}, false);
        std::promise<std::string> finished;
        MidiPlayer& player = f.Player();
        player.Play();
        player.Fade(
            [&] {
                // The name is taken before the transport call and handed over after it. A ready
                // future therefore shows both which thread ran the completion and that the call
                // returned there.
                const std::string thread = kit::threadNames.GetNameOfCurrentThread();
                if (then == Then::Stop)
                    player.StopPlayback();
                else if (then == Then::UserStop)
                    player.UserRequestedStop();
                else
                    player.NextSong();
                finished.set_value(thread);
            },
            0.02f);
        // The completion may already have run by now. That is fine, because the promise keeps its
        // value until the future asks for it.
        std::future<std::string> thread = finished.get_future();
        // Must be an ASSERT: after a timeout, the get below would block without limit.
        ASSERT_EQ(thread.wait_for(kPatience), std::future_status::ready);
        EXPECT_EQ(thread.get(), "MidiPlayback");
        EXPECT_TRUE(WaitUntil([&] { return player.GetPlayerState() == PlayerState::Stopped; }));
        // The fixture starts at song "1", so "2" shows that the change made from inside the
        // completion took effect.
        if (then == Then::NextSong)
            EXPECT_EQ(player.GetActiveSongNumberRef().Get(), "2");
    }
}

// Hands each cue's arrival to a hook, on the thread that hands it over.
class HookOscCallback : public vesk::PlayerOscCallback {
public:
    explicit HookOscCallback(std::function<void()> hook)
        : hook_(std::move(hook))
    {
    }
    void ExecuteEvent(const CL::Osc&, unsigned) override {}
    // Runs the hook before returning, so whatever the hook does to the player happens in the
    // middle of the cue's delivery.
    void EnqueueEvent(const CL::Osc&, unsigned) override { hook_(); }

private:
    std::function<void()> hook_;
};

TEST(MidiPlayerRealTime, JumpAndEndOfSongFromThePlaybackThread)
{
    PlayerFixture f([](vesk::fixtures::ShowBuilder& show) { show.Song("1").Event(CL::Osc(480, "o", {})); },
                    false);
    MidiPlayer& player = f.Player();
    // Atomic because the playback thread counts while the test thread reads.
    std::atomic<int> cues{0};
    // The lambda refers to locals of this test, so it relies on the player making no more cue
    // calls once they are gone.
    player.GetShowControl().SetOscCallback(std::make_shared<HookOscCallback>([&] {
        ++cues;
        player.JumpToTickIndex(kSongEnd - 100);
    }));
    player.SetTempoScale(4.0);
    player.Play();
    // The cue jumps near the end; the song ends and the next song is loaded on the thread.
    ASSERT_TRUE(WaitUntil([&] { return player.GetActiveSongNumberRef().Get() == "2"; }));
    // The jump goes forward from tick 480 to 100 ticks before the end, so the cue is not passed a
    // second time. A count of 2 would mean it was delivered again.
    EXPECT_EQ(cues, 1);
    EXPECT_TRUE(WaitUntil([&] { return player.GetPlayerState() == PlayerState::Stopped; }));
    EXPECT_FALSE(HasNoteOn(f.Sink(), 0, 65)); // tick 1920 was jumped over
}

// Points the thread-exception log at a file of a temporary folder for one test.
class ThreadExceptionLog {
public:
    // The old path is saved in the initializer list, before the body replaces it. The folder is
    // declared ahead of it and so already exists when Path is called.
    ThreadExceptionLog()
        : previous_(kit::GetThreadExceptionLogPath())
    {
        kit::SetThreadExceptionLogPath(Path());
    }
    // The destructor body runs before the members are destroyed, so the log stops pointing into
    // the folder before the folder goes away.
    ~ThreadExceptionLog() { kit::SetThreadExceptionLogPath(previous_); }
    std::string Path() const { return folder_ / "vesk.threaderr"; }
    std::string Text() const
    {
        // A log that was not created reads as an empty string, so the test fails on its
        // expectations with the text shown and not on a read error.
        std::ifstream file(Path());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    vesk::fixtures::TempFolder folder_;
    std::string previous_;
};

TEST(MidiPlayerRealTime, AnExceptionOnThePlaybackThreadStopsPlaybackAndTheThreadPlaysOn)
{
    // Declared before the fixture and so destroyed after it: the redirected path stays in force
    // for the player's whole life.
    ThreadExceptionLog log;
    PlayerFixture f({}, false);
    MidiPlayer& player = f.Player();
    player.Play();
    ASSERT_TRUE(WaitUntil([&] { return HasNoteOn(f.Sink(), 1, 40); })); // the bass sounds until tick 1440

    // A fade completion runs on the playback thread: its exception must not end the thread.
    player.FadeTo([] { throw std::runtime_error("injected failure"); }, 0.01f, 0.5f);
    ASSERT_TRUE(WaitUntil([&] { return player.GetPlayerState() == PlayerState::Stopped; }));
    // The report is awaited separately because it may arrive later than the state change seen
    // above.
    EXPECT_TRUE(f.Reports().WaitForCode(vesk::fixtures::PlaybackStopped, kPatience));
    const std::vector<RecordedMessage> sent = f.Take();
    const auto bassOn = FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 1, 40); });
    ASSERT_TRUE(bassOn.has_value());
    // Cut from the bass note-on onwards, so a note-off sent earlier cannot pass for the one that
    // silences this note.
    const std::vector<RecordedMessage> afterBass(sent.begin() + static_cast<std::ptrdiff_t>(*bassOn),
                                                 sent.end());
    EXPECT_TRUE(FindFirst(afterBass, [](const RecordedMessage& m) {
                    return m.bytes.size() == 3 && m.bytes[0] == (kNoteOff | 1) && m.bytes[1] == 40;
                }).has_value());
    // Read once without waiting, so the entry has to be written by the time the stop has been
    // reported.
    const std::string logged = log.Text();
    EXPECT_NE(logged.find("[MidiPlayback]"), std::string::npos) << logged;
    EXPECT_NE(logged.find("injected failure"), std::string::npos) << logged;

    // The same thread plays again.
    player.Play();
    EXPECT_EQ(player.GetPlayerState(), PlayerState::Playing);
    // Take emptied the sink above, so a note-on found now comes from the second Play.
    EXPECT_TRUE(WaitUntil([&] { return FindFirst(f.Sink().Messages(), IsNoteOn).has_value(); }));
    player.StopPlayback();
}

TEST(MidiPlayerRealTime, ShutdownJoinsAPlayingThread)
{
    PlayerFixture f({}, false);
    f.Player().Play();
    // A position above 0 proves the thread is running when Shutdown is called.
    ASSERT_TRUE(WaitUntil([&] { return f.Player().GetPosition() > 0; }));
    f.Player().Shutdown();
    // Taken after Shutdown returns. A thread still playing would move the position during the
    // sleep.
    const uint32_t position = f.Player().GetPosition();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(f.Player().GetPosition(), position);
    f.Player().Play(); // after shut-down nothing starts again
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(f.Player().GetPosition(), position);
}

} // namespace
} // namespace midi_player_test
