// What the demo show sends while the user shapes it live: fades, OSC cues, tempo scale and
// transposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <set>

#include "demo_show_session.h"
#include "sequencer/song_events.h"
#include "sequencer/tempo_map.h"

namespace scenarios {
namespace {

using vesk::fixtures::ReportCode;

// Changes the sound through the facade while a song plays, then compares what reached the
// recording sink or the OSC receiver with what the written song predicts. Pitches and ticks show
// transposition, muting and the click, note deadlines show tempo, and the last volume message
// shows fades. The order of calls matters: taking the note-ons empties their record, so a take
// before an action separates the notes on either side of it. Playback moves just when a test steps
// or advances the player, by ticks or by milliseconds.
constexpr uint32_t kStep = DemoShowSession::kStep;
// Channels are counted from 0, so 9 is MIDI channel 10, the usual drum channel.
constexpr uint8_t kMelodyChannel = 0;
constexpr uint8_t kDrumChannel = 9;
constexpr uint8_t kChannelVolume = 7;
constexpr unsigned kTicksPerQuarter = 480; // as the demo show is written

double Seconds(PlaybackClock::duration d)
{
    // Keeps fractions of a second, which the comparisons to within a millisecond need.
    return std::chrono::duration<double>(d).count();
}

class OutputScenarios : public ::testing::Test {
protected:
    // Plays the finale from bar 9 (no flow-control edit near) for the given steps.
    void PlayFinaleFromBar9(int steps)
    {
        session.Cue("4", 9);
        session.Facade().Play();
        session.Steps(steps);
    }

    uint8_t MelodyVolume()
    {
        // With no volume message yet this gives 0, which the fade tests rule out at their start by
        // asking for a full level above 0 where they depend on it.
        return LastController(session.Sink().Messages(), kMelodyChannel, kChannelVolume).value_or(0);
    }

    std::vector<PlaybackClock::time_point> Downbeats()
    {
        std::vector<PlaybackClock::time_point> deadlines;
        // The bass note on a bar's first tick marks the downbeat; BarStartingAt gives 0 for ticks
        // that start no bar. This takes the recorded note-ons, so a second call sees just what was
        // sent after the first.
        for (const NoteOn& note : session.Sink().TakeNoteOns()) {
            if (note.channel == DemoShowSession::kBassChannel && session.BarStartingAt("4", note.tick) != 0)
                deadlines.push_back(note.deadline);
        }
        return deadlines;
    }

    DemoShowSession session;
    int completions = 0;
    std::function<void()> countCompletion = [this] { ++completions; };
};

TEST_F(OutputScenarios, FadeRampsTheChannelVolumeDownThenHoldsPlayback)
{
    PlayFinaleFromBar9(2);
    const uint8_t full = MelodyVolume();
    ASSERT_GT(full, 0);

    session.Facade().Fade(countCompletion, 1.0f);
    EXPECT_EQ(session.Observer().ReportsWithCode(ReportCode::PlaybackFading).size(), 1u);
    // Half of the one-second fade has passed, so about half the level is due: a full level of 100
    // would have to read between 48 and 52. The further 600 ms below bring the total to 1100 ms,
    // past the end.
    session.Player().AdvanceMilliseconds(500);
    EXPECT_NEAR(MelodyVolume(), full / 2.0, 2.0);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(session.Facade().GetIsPlaying());

    session.Player().AdvanceMilliseconds(600);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(session.Facade().GetIsFaded());
    EXPECT_EQ(MelodyVolume(), 0);
    const uint32_t held = session.Player().GetPosition();
    // Drops the notes sent during the fade, so that the two steps below show whether the completed
    // fade really holds playback.
    session.TakeNoteTicks();
    session.Steps(2);
    EXPECT_TRUE(session.TakeNoteTicks().empty());
    EXPECT_EQ(session.Player().GetPosition(), held);

    // Cancelling a completed fade-out leaves playback paused at full level; play goes on there.
    session.Facade().CancelFade();
    EXPECT_TRUE(session.Facade().GetIsPaused());
    session.Facade().Play();
    session.Steps(1);
    EXPECT_EQ(MelodyVolume(), full);
    EXPECT_FALSE(session.TakeNoteTicks().empty());
    EXPECT_EQ(completions, 1);
}

TEST_F(OutputScenarios, FadeToKeepsPlayingAtItsLevelAfterTheCompletionCancel)
{
    PlayFinaleFromBar9(2);
    const uint8_t full = MelodyVolume();

    // Three stretches of the finale's 120 bpm: playback stays on the step grid.
    session.Facade().FadeTo(countCompletion, 0.5f, 0.25f);
    // At 120 bpm a quarter lasts 500 ms and a step of an eighth 250 ms, so 750 ms are three whole
    // steps and also outlast the half-second fade.
    session.Player().AdvanceMilliseconds(750);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(session.Facade().GetIsPlaying());
    EXPECT_NEAR(MelodyVolume(), full / 4.0, 1.0);

    session.Facade().CancelFade();
    session.TakeNoteTicks();
    session.Steps(4);
    // Four steps must give four note ticks at the reduced level: this cancel comes after the fade
    // is done and neither pauses nor restores the volume, unlike after a full fade-out.
    EXPECT_EQ(session.TakeNoteTicks().size(), 4u);
    EXPECT_NEAR(MelodyVolume(), full / 4.0, 1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(OutputScenarios, CancelledFadeNeverCompletesAndPlaybackGoesOn)
{
    PlayFinaleFromBar9(2);
    const uint8_t full = MelodyVolume();

    session.Facade().Fade(countCompletion, 1.0f);
    session.Player().AdvanceMilliseconds(300);
    session.Facade().CancelFade();
    // Runs well past the moment the fade would have ended, so a completion that was merely delayed
    // would show up.
    session.Player().AdvanceMilliseconds(2000);

    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(session.Facade().GetIsPlaying());
    EXPECT_GT(MelodyVolume(), 0);
    EXPECT_LT(MelodyVolume(), full);
    EXPECT_FALSE(session.TakeNoteTicks().empty());
}

// The key-change cue at bar 9 goes to its network once per pass, and not when a seek passes it.
TEST_F(OutputScenarios, OscCueIsHandedOverWhenItsStretchPlays)
{
    session.Cue("4", 8);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("4", 10)));
    const std::vector<ReceivedCue> cues = session.Osc().Take();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].tick, session.BarTick("4", 9));
    EXPECT_EQ(cues[0].message, "/cue/9/go");
    EXPECT_EQ(cues[0].networkId, "N1");

    session.Facade().Seek(session.BarTick("4", 8));
    // Two steps stay inside bar 8, so the cue at bar 9 is still ahead when the next seek jumps
    // over it.
    session.Steps(2);
    session.Facade().Seek(session.BarTick("4", 10));
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("4", 11)));
    EXPECT_TRUE(session.Osc().Take().empty());
}

TEST_F(OutputScenarios, TempoScaleStretchesTheBarsFromTheNextStretch)
{
    PlayFinaleFromBar9(0);
    // The written tempo map serves as the measure for the deadlines, which carry the scaled times.
    const sequencer::TempoMap tempo(session.Facade().GetTimeline().GetTempos(), kTicksPerQuarter);
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("4", 10)));
    session.Facade().SetTempoScale(0.5);
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("4", 12)));
    session.Facade().SetTempoScale(2.0);
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("4", 14)));
    // Stepping until bar 14 stops at its first tick; one more step sends the downbeat that closes
    // the last interval.
    session.Steps(1);

    const auto downbeats = Downbeats(); // bars 9 to 14
    ASSERT_EQ(downbeats.size(), 6u);
    const double bar = tempo.SecondsAt(session.BarTick("4", 10)) - tempo.SecondsAt(session.BarTick("4", 9));
    // A scale of 0.5 doubles a bar's length and 2.0 halves it. At 120 bpm a 4/4 bar takes 2 s, so
    // the five intervals are 2, 4, 4, 1 and 1 s.
    const double expected[] = {bar, 2 * bar, 2 * bar, bar / 2, bar / 2};
    for (size_t i = 0; i + 1 < downbeats.size(); ++i)
        EXPECT_NEAR(Seconds(downbeats[i + 1] - downbeats[i]), expected[i], 1e-3) << "bar " << 9 + i;
}

// Transposition moves every pitched note and leaves the drums and the click alone.
TEST_F(OutputScenarios, TranspositionMovesPitchedNotesOnly)
{
    PlayFinaleFromBar9(8);
    const std::vector<NoteOn> plain = session.Sink().TakeNoteOns();
    session.Facade().SetTransposition(3);
    // Goes back to the same bar so that both takes hold the same music and can be compared note by
    // note. The click shares the drum channel, so the shift of 0 covers it too.
    session.Facade().Seek(session.BarTick("4", 9));
    session.Steps(8);
    const std::vector<NoteOn> moved = session.Sink().TakeNoteOns();

    ASSERT_EQ(moved.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        const int shift = plain[i].channel == kDrumChannel ? 0 : 3;
        EXPECT_EQ(moved[i].channel, plain[i].channel) << i;
        EXPECT_EQ(moved[i].note, plain[i].note + shift)
            << "channel " << int(plain[i].channel) << " tick " << plain[i].tick;
    }
}

// Muting silences a track's notes from the next stretch on; the click shares the drums' channel
// but is never muted with them.
TEST_F(OutputScenarios, MutedTracksFallSilentButTheClickGoesOn)
{
    constexpr uint8_t kClickNotes[] = {76, 77}; // the demo show's click
    const auto isClick = [&](const NoteOn& note) {
        return note.channel == kDrumChannel &&
               std::find(std::begin(kClickNotes), std::end(kClickNotes), note.note) != std::end(kClickNotes);
    };
    PlayFinaleFromBar9(8);
    session.Facade().SetTrackIsMuted(DemoShowSession::kBassChannel, true);
    session.Facade().SetTrackIsMuted(kDrumChannel, true);
    // Drops bar 9, which sounded before the muting; the eight steps that follow are bar 10.
    session.Sink().TakeNoteOns();
    session.Steps(8);

    int clicks = 0;
    std::set<uint8_t> channels;
    for (const NoteOn& note : session.Sink().TakeNoteOns()) {
        if (isClick(note))
            ++clicks;
        else
            channels.insert(note.channel);
    }
    EXPECT_EQ(clicks, 4); // a bar of 4/4
    EXPECT_EQ(channels.count(DemoShowSession::kBassChannel), 0u);
    EXPECT_EQ(channels.count(kDrumChannel), 0u);
    // The melody must still be there, otherwise silence on all tracks would pass the checks above.
    EXPECT_EQ(channels.count(kMelodyChannel), 1u);
}

// The overture's click edit doubles the click to eighths over bars 9 and 10; the accent stays on
// each downbeat.
TEST_F(OutputScenarios, ClickFollowsItsEdit)
{
    constexpr uint8_t kAccent = 76, kBeat = 77; // the demo show's click notes
    session.Cue("1", 8);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("1", 12)));

    std::vector<uint32_t> clicks, accents;
    for (const NoteOn& note : session.Sink().TakeNoteOns()) {
        if (note.channel == kDrumChannel && (note.note == kAccent || note.note == kBeat))
            (note.note == kAccent ? accents : clicks).push_back(note.tick);
    }
    std::vector<uint32_t> expectedClicks, expectedAccents;
    for (int bar = 8; bar < 12; ++bar) {
        const uint32_t start = session.BarTick("1", bar);
        // A step is an eighth. In a 4/4 bar of 1920 ticks the normal spacing of 480 gives three
        // clicks after the accent, and the edited spacing of 240 gives seven.
        const uint32_t spacing = bar == 9 || bar == 10 ? kStep : 2 * kStep;
        expectedAccents.push_back(start);
        for (uint32_t tick = start + spacing; tick < session.BarTick("1", bar + 1); tick += spacing)
            expectedClicks.push_back(tick);
    }
    EXPECT_EQ(accents, expectedAccents);
    EXPECT_EQ(clicks, expectedClicks);
}

// The change log's own transposition and tempo scale shape the output as the user's controls do:
// the storm sounds two half steps down, and the waltz's last bars broaden to 90 %.
TEST_F(OutputScenarios, ChangeLogTranspositionSounds)
{
    session.Cue("3", 1);
    session.Facade().Play();
    session.Steps(static_cast<int>(session.BarTick("3", 2) / kStep));

    std::vector<std::pair<uint32_t, int>> played, written;
    for (const NoteOn& note : session.Sink().TakeNoteOns()) {
        if (note.channel != kDrumChannel)
            played.emplace_back(note.tick, note.note);
    }
    // These events come from the song data as written, so the two half steps are taken off by hand
    // below.
    const sequencer::SongEvents events(session.SongData("3"));
    for (const sequencer::ScheduledEvent& event : events.Range(0, session.BarTick("3", 2))) {
        // The upper four bits of the status byte give the message type and the lower four the
        // channel. A note-on with velocity 0 is a note-off in MIDI and must not count.
        const bool noteOn = (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] > 0;
        if (noteOn && (event.bytes[0] & 0x0F) != kDrumChannel)
            written.emplace_back(event.tick, event.bytes[1] - 2);
    }
    // Notes on the same tick may come in a different order from the two sources; sorting compares
    // them by tick and pitch alone.
    std::sort(played.begin(), played.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(played, written);
}

TEST_F(OutputScenarios, ChangeLogTempoScaleBroadens)
{
    session.Cue("2", 14);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("2", 15)));
    session.Steps(1);

    // Collected here because Downbeats looks bars up in song 4.
    std::vector<PlaybackClock::time_point> downbeats;
    for (const NoteOn& note : session.Sink().TakeNoteOns()) {
        if (note.channel == DemoShowSession::kBassChannel && session.BarStartingAt("2", note.tick) != 0)
            downbeats.push_back(note.deadline);
    }
    ASSERT_EQ(downbeats.size(), 2u);
    const sequencer::TempoMap tempo(session.SongData("2"));
    const double written =
        tempo.SecondsAt(session.BarTick("2", 15)) - tempo.SecondsAt(session.BarTick("2", 14));
    // Playing at 90 % of the tempo makes the bar longer, so the written time is divided: 1.8 s
    // would become 2 s.
    EXPECT_NEAR(Seconds(downbeats[1] - downbeats[0]), written / 0.9, 1e-3);
}

} // namespace
} // namespace scenarios
