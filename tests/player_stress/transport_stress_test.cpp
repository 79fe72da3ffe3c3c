// The real-time player playing short stretches while several threads drive its transport at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform_testing/show_builder.h"
#include "platform_testing/sounding_notes.h"
#include "platform_testing/temp_folder.h"
#include "platform_testing/wait_until.h"
#include "player_chain/quenta2_interface.h"
#include "player_osc_callback.h"
#include "sequencer/recording_sink.h"
#include "vesk_core/events.h"

namespace {

using namespace std::chrono_literals;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::SongBuilder;

// Runs a real-time player against a recording sink and drives it from several threads, or from one
// with varied timing, to find deadlocks, exceptions and a transport that no longer plays. The
// first test builds a small show in a temporary folder, lets five Caller threads work on one
// facade, joins them and then collects an Outcome for the test thread to check. The second repeats
// seek, play, fermata release, stop and play in a single thread. The random choices have fixed
// seeds, but the interleaving with the playback thread differs between runs.
constexpr int kIterations = 1500;
constexpr uint32_t kStretchTicks = 24;
// Far beyond what the run needs even under ThreadSanitizer: reaching it means a deadlock.
constexpr auto kDeadlockTimeout = 90s;

// Puts a lead note and a drum note on each beat, so that a note is never far from wherever
// playback starts. The song needs its meter and bars first, since the loop asks for the start of
// the bar after the last one. The lead rises by bar: bar 1 plays 61, bar 8 plays 68.
void AddMusic(SongBuilder& song, uint32_t bars)
{
    song.Track({.channel = 0, .name = "Lead", .volume = 100, .pan = 64, .program = 1})
        .Track({.channel = 9, .name = "Drums", .volume = 90, .pan = 64, .program = 0});
    for (uint32_t bar = 1; bar <= bars; ++bar) {
        const uint32_t beat = song.BeatTicksAt(song.BarTick(bar));
        for (uint32_t tick = song.BarTick(bar); tick < song.BarTick(bar + 1); tick += beat) {
            song.Note(0, tick, static_cast<uint8_t>(60 + bar), 90, beat / 2);
            song.Note(9, tick, 36, 100, beat / 4);
        }
    }
}

// Three fast songs with every kind of flow-control edit; the first runs on into the second.
ShowBuilder StressShow()
{
    ShowBuilder show("Stress Company", "Stress Show");
    // The OSC cue in the first song names this network by its id.
    show.Network({.name = "Desk", .id = "N1"});

    SongBuilder& first = show.AddSong("1", "Opening");
    first.Meter(0, 4, 4).Tempo(0, 240).Bars(8).Attacca(1);
    AddMusic(first, 8);
    first.Event(CL::Marker(first.BarTick(1), "Top", "E1"))
        .Event(CL::Vamp(first.BarTick(2), first.BarTick(3), "E2", 0))
        .Event(CL::Osc(first.BarTick(3), "E3", CL::OscProperties("/go", "N1")))
        .Event(CL::Repeat(first.BarTick(4), first.BarTick(5), "E4", 2))
        .Event(CL::Cut(first.BarTick(5), first.BarTick(6), "E5", 0))
        .Event(CL::Marker(first.BarTick(6), "Middle", "E6"))
        .Event(CL::Fermata(first.BarTick(6), first.BarTick(7), "E7", 0))
        .Event(CL::Caesura(first.BarTick(8), "E8"));

    SongBuilder& second = show.AddSong("2", "Waltz");
    second.Meter(0, 3, 4).Tempo(0, 220).Bars(6);
    AddMusic(second, 6);
    // The event ids run on from the first song, so no id occurs twice in the show.
    second.Event(CL::Repeat(second.BarTick(2), second.BarTick(4), "E9", 2))
        .Event(CL::Caesura(second.BarTick(5), "E10"))
        .Event(CL::Marker(second.BarTick(5), "Hold", "E11"));

    SongBuilder& third = show.AddSong("3", "Closing");
    third.Meter(0, 4, 4).Tempo(0, 260).Bars(6);
    AddMusic(third, 6);
    third.Event(CL::Cut(third.BarTick(2), third.BarTick(3), "E12", 0))
        .Event(CL::Vamp(third.BarTick(4), third.BarTick(5), "E13", 2));
    return show;
}

// Takes the cues the playback thread hands over, so that hand-over runs alongside the callers.
class DiscardingOscCallback : public vesk::PlayerOscCallback {
public:
    void ExecuteEvent(const CL::Osc&, unsigned) override {}
    void EnqueueEvent(const CL::Osc&, unsigned) override {}
};

// One caller thread: a fixed pseudo-random choice among its operations, a short pause after each.
class Caller {
public:
    using Operation = std::function<void(std::minstd_rand&)>;

    // The same seed gives the same random draws on each run; what varies is how the threads meet.
    Caller(unsigned seed, std::vector<Operation> operations)
        : random_(seed)
        , operations_(std::move(operations))
    {
    }

    void Run(std::vector<std::string>& failures, std::mutex& failuresMutex)
    {
        // The upper bound is the size minus one, so a caller needs at least one operation.
        std::uniform_int_distribution<size_t> pick(0, operations_.size() - 1);
        std::uniform_int_distribution<int> pauseMs(0, 3);
        for (int i = 0; i < kIterations; ++i) {
            // An exception that left the thread function would end the whole program. Caught here
            // it becomes a failure text, and the caller carries on with its next operation.
            try {
                operations_[pick(random_)](random_);
            } catch (const std::exception& e) {
                // The callers append to one shared vector, so the lock covers the push.
                std::lock_guard lock(failuresMutex);
                failures.push_back(e.what());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random_)));
        }
    }

private:
    std::minstd_rand random_;
    std::vector<Operation> operations_;
};

// Plain values gathered while the facade still exists, so that the checks can run after it is gone
// and on another thread.
struct Outcome {
    std::vector<std::string> failures;
    bool stoppedAtTheEnd = false;
    std::string song;
    uint32_t position = 0;
    uint32_t songLength = 0;
    bool playsAgain = false;
    size_t messagesWhileCalled = 0;
    size_t soundingAfterStop = 0;
};

Outcome RunStress()
{
    // Declared outside the inner block, so the folders outlast the facade that works in them.
    vesk::fixtures::TempFolder show, settings;
    StressShow().WriteTo(show.Path());
    auto sink = std::make_shared<sequencer::RecordingSink>();
    auto osc = std::make_shared<DiscardingOscCallback>();
    MidiPlayerOptions options;
    options.sink = sink;
    options.stretchTicks = kStretchTicks;
    Outcome outcome;
    {
        vesk::Quenta2Interface facade(show.Path(), settings.Path(), osc, options);
        // As the main program does, on the playback thread: a fade-out stops, a level fade is
        // cancelled once done.
        const std::function<void()> fadedOut = [&] { facade.Stop(); };
        const std::function<void()> fadedTo = [&] { facade.CancelFade(); };
        const std::vector<std::string> songs{"1", "2", "3"};

        std::vector<Caller> callers;
        // Play is listed twice and so is drawn in two of six cases, which keeps playback going
        // against the calls that halt it.
        callers.emplace_back(1, std::vector<Caller::Operation>{
                                    [&](auto&) { facade.Play(); },
                                    [&](auto&) { facade.Play(); },
                                    [&](auto&) { facade.Pause(false); },
                                    [&](auto&) { facade.Continue(); },
                                    [&](auto&) { facade.Stop(); },
                                    [&](auto&) { facade.FlowControlExit(); },
                                });
        callers.emplace_back(
            2, std::vector<Caller::Operation>{
                   [&](auto& r) { facade.Seek(std::uniform_int_distribution<unsigned>(0, 16000)(r)); },
                   [&](auto&) { facade.SeekLeft(); },
                   [&](auto&) { facade.SeekRight(); },
                   [&](auto&) { facade.SeekToNextMeasure(); },
                   [&](auto&) { facade.SeekToPreviousMeasure(); },
               });
        // Songs and the change log are replaced while the other callers seek and play; Play is
        // among the choices so that a newly loaded song also gets started.
        callers.emplace_back(3, std::vector<Caller::Operation>{
                                    [&](auto&) { facade.NextSong(); },
                                    [&](auto&) { facade.PrevSong(); },
                                    [&](auto& r) { facade.LoadSong(songs[r() % songs.size()]); },
                                    [&](auto&) { facade.LoadNewChangeLog(); },
                                    [&](auto&) { facade.Play(); },
                                });
        callers.emplace_back(4, std::vector<Caller::Operation>{
                                    [&](auto& r) { facade.SetTempoScale(0.5 + (r() % 16) / 10.0); },
                                    [&](auto& r) { facade.SetTransposition(static_cast<int>(r() % 7) - 3); },
                                    [&](auto&) { facade.Fade(fadedOut, 0.02f); },
                                    [&](auto&) { facade.FadeTo(fadedTo, 0.02f, 0.5f); },
                                    [&](auto&) { facade.CancelFade(); },
                                });
        // Queries and status passes run beside the changes, so that reading the player's state is
        // tested against its being replaced.
        callers.emplace_back(5, std::vector<Caller::Operation>{
                                    [&](auto&) { facade.GetState(); },
                                    [&](auto&) { facade.GetTickIndex(); },
                                    [&](auto&) { facade.GetElapsedTime(); },
                                    [&](auto&) { facade.GetCurrentSongNumber(); },
                                    [&](auto&) { facade.UpdateOnce(); },
                                });

        std::mutex failuresMutex;
        std::vector<std::thread> threads;
        for (Caller& caller : callers)
            threads.emplace_back([&, c = &caller] { c->Run(outcome.failures, failuresMutex); });
        // After the joins no caller touches the outcome any more, so the rest of the function can
        // fill it without a lock.
        for (std::thread& thread : threads)
            thread.join();

        facade.Stop();
        outcome.messagesWhileCalled = sink->Take().size();
        outcome.stoppedAtTheEnd = facade.GetIsStopped();
        outcome.song = facade.GetCurrentSongNumber();
        outcome.position = facade.GetMidiPlayer().GetPosition();
        outcome.songLength = facade.GetSongLength(outcome.song);

        // Still alive: it plays again from where it stopped, and a stop silences what sounds.
        facade.Seek(facade.GetSongStartTickIndex(outcome.song));
        // The seek above goes to the song's first tick, so there is music left to play even if the
        // callers left the song at its end.
        facade.Play();
        outcome.playsAgain = vesk::fixtures::WaitUntil([&] { return !sink->Messages().empty(); }, 2s);
        facade.Stop();
        // The stop's note-offs leave from the playback thread just after the call.
        vesk::fixtures::WaitUntil([&] { return vesk::fixtures::SoundingNotes(sink->Messages()).empty(); },
                                  2s);
        // The count decides, not the wait before it: if notes are still sounding when the wait
        // runs out, they show up here.
        outcome.soundingAfterStop = vesk::fixtures::SoundingNotes(sink->Messages()).size();
    }
    return outcome;
}

TEST(PlayerStressTest, ConcurrentTransportCallsLeaveAConsistentPlayer)
{
    // The run gets its own thread so that this one can watch the time. The launch policy is
    // needed: a deferred run would start only on get and never become ready.
    auto run = std::async(std::launch::async, RunStress);
    if (run.wait_for(kDeadlockTimeout) != std::future_status::ready) {
        std::cerr << "The stress run did not end: deadlock." << std::endl;
        // Returning would not help, since the future's destructor waits for the run to end. _Exit
        // leaves at once without running destructors.
        std::_Exit(EXIT_FAILURE);
    }
    const Outcome outcome = run.get();

    for (const std::string& failure : outcome.failures)
        ADD_FAILURE() << "a transport call threw: " << failure;
    // Guards against a run in which the callers never got anything to sound.
    EXPECT_GT(outcome.messagesWhileCalled, 0u);
    EXPECT_TRUE(outcome.stoppedAtTheEnd);
    EXPECT_TRUE(outcome.song == "1" || outcome.song == "2" || outcome.song == "3") << outcome.song;
    EXPECT_LE(outcome.position, outcome.songLength);
    EXPECT_TRUE(outcome.playsAgain);
    EXPECT_EQ(outcome.soundingAfterStop, 0u);
}

// Releasing a fermata that lasts to the song's end, stopping and playing again, with varied timing
// between the three and the playback thread anywhere in its stretch: Play plays from where the
// player said it stopped, or from the bar sought after the stop.
TEST(PlayerStressTest, PlayAfterAFermataReleaseAndStopAlwaysPlays)
{
    constexpr int kRounds = 150;
    constexpr uint32_t kBars = 8;
    ShowBuilder show("Stress Company", "Fermata Show");
    SongBuilder& song = show.AddSong("1", "Hold");
    song.Meter(0, 4, 4).Tempo(0, 240).Bars(kBars);
    AddMusic(song, kBars);
    // The fermata spans bars 6 to 8: the start of bar 9 is the song's end, so releasing it leads
    // to the end and not to more music.
    const uint32_t fermata = song.BarTick(6);
    const uint32_t lastBar = song.BarTick(kBars);
    song.Event(CL::Fermata(fermata, song.BarTick(kBars + 1), "F1", 0));
    vesk::fixtures::TempFolder folder, settings;
    show.WriteTo(folder.Path());
    auto sink = std::make_shared<sequencer::RecordingSink>();
    MidiPlayerOptions options;
    options.sink = sink;
    options.stretchTicks = kStretchTicks;
    vesk::Quenta2Interface facade(folder.Path(), settings.Path(), std::make_shared<DiscardingOscCallback>(),
                                  options);
    // Four times 240 bpm is 960 bpm, a beat in 62.5 ms, so the rounds pass quickly.
    facade.SetTempoScale(4.0);

    std::minstd_rand random(7);
    std::uniform_int_distribution<int> pauseUs(0, 3000);
    const auto pause = [&] {
        const int us = pauseUs(random);
        // Draws up to 1500 return without sleeping, about half of them; a draw of 2300 sleeps for
        // at least 800 microseconds. Calls thus follow each other both directly and with a gap.
        if (us > 1500)
            std::this_thread::sleep_for(std::chrono::microseconds(us - 1500));
    };
    // 0: where it stopped.
    const std::vector<uint32_t> seekTo{0, fermata, song.BarTick(7), song.BarTick(3)};
    int checked = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // The start moves through the fermata's first ticks in step with the later seek, as both
        // go by the round modulo 4. Round 0 starts at the fermata and plays from where it stopped;
        // round 1 starts 120 ticks in and then seeks the fermata; round 3 starts 360 ticks in and
        // then seeks bar 3.
        facade.Seek(fermata + static_cast<uint32_t>(round % 4) * 120);
        facade.Play();
        pause();
        facade.FlowControlExit();
        pause();
        facade.Stop();
        pause();
        const uint32_t seek = seekTo[static_cast<size_t>(round) % seekTo.size()];
        if (seek != 0)
            facade.Seek(seek);
        // Read before Play, because the playback thread moves the position afterwards.
        const uint32_t from = facade.GetMidiPlayer().GetPosition();
        // Empties the sink, so that notes from the first part of the round cannot satisfy the wait
        // below.
        sink->Take();
        facade.Play();
        // Where the jump to the fermata's end was taken before the stop, the song is at its end.
        if (from < lastBar) {
            ++checked;
            const bool played = vesk::fixtures::WaitUntil(
                [&] {
                    const std::vector<sequencer::RecordedMessage> sent = sink->Messages();
                    return std::any_of(sent.begin(), sent.end(), [](const sequencer::RecordedMessage& m) {
                        // A note-on with a velocity above 0 is asked for, so note-offs still
                        // arriving from the stop and controller messages do not count as playing.
                        return m.bytes.size() == 3 && (m.bytes[0] & 0xF0) == 0x90 && m.bytes[2] > 0;
                    });
                },
                5s);
            ASSERT_TRUE(played) << "from " << from << ", state " << int(facade.GetState());
        }
        facade.Stop();
    }
    // Makes sure the test did not skip its way through. Three of four rounds seek to a bar before
    // the last, 112 of the 150, while more than 75 are asked for.
    EXPECT_GT(checked, kRounds / 2);
}

} // namespace
