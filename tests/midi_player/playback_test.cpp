// What the manual clock plays: notes and click at their ticks and deadlines, under the user's
// tempo scale and transposition, and the flow control's loops, cuts and caesuras.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gui_update.h"
#include "midi_player_fixture.h"
#include "player_state.h"
#include "show_control.h"
#include "vesk_core/events.h"

namespace midi_player_test {
namespace {

using sequencer::RecordedMessage;

// Seconds of a tick of song "1" at tempo scale 1: 120 bpm, then 60 bpm from tick 3840.
double SongOneSeconds(uint32_t tick)
{
    // With 480 ticks a quarter, 120 bpm is 960 ticks a second and 60 bpm is 480. Tick 3840 is
    // reached after 4 s, where both branches agree, and tick 4320 after 4 + 480 / 480 = 5 s.
    return tick <= 3840 ? tick / 960.0 : 4.0 + (tick - 3840) / 480.0;
}

// Plays song "1" from its start over `ticks` and returns what was sent, with the deadline of the
// first message (sent when playback started) as the origin.
std::vector<RecordedMessage> PlayFromStart(PlayerFixture& f, uint32_t ticks,
                                           sequencer::PlaybackClock::time_point* origin)
{
    // There is no seek here, so the caller must pass a player that still stands at the song's
    // start. Whatever was recorded earlier and not taken would come back too and shift the origin.
    f.Player().Play();
    f.Player().AdvanceTicks(ticks);
    std::vector<RecordedMessage> sent = f.Take();
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // the function goes on. The origin then falls back to a default time point, because front() on
    // an empty vector is undefined.
    EXPECT_FALSE(sent.empty());
    *origin = sent.empty() ? sequencer::PlaybackClock::time_point{} : sent.front().deadline;
    return sent;
}

TEST(MidiPlayerPlayback, NotesAndClickAtTheirDeadlines)
{
    PlayerFixture f;
    sequencer::PlaybackClock::time_point origin;
    // 5000 ticks reach past the tempo change at 3840, so deadlines on both sides of it are
    // checked.
    const std::vector<RecordedMessage> sent = PlayFromStart(f, 5000, &origin);

    struct Expected {
        uint8_t channel;
        uint8_t note;
        uint32_t tick;
    };
    // Each song note is expected whatever its tick, so a note added to SongOneNotes() beyond tick
    // 5000 would fail here. The click adds beats 0 to 10, the last at 4800, with note 76 on beats
    // 0, 4 and 8 and note 77 on the others.
    std::vector<Expected> expected;
    for (const Notes& n : SongOneNotes())
        expected.push_back({n.channel, n.note, n.tick});
    // The click on channel 9: the accent note on each bar's first beat, the beat note otherwise.
    for (uint32_t beat = 0; beat * 480 < 5000; ++beat)
        expected.push_back({9, static_cast<uint8_t>(beat % 4 == 0 ? 76 : 77), beat * 480});

    for (const Expected& e : expected) {
        SCOPED_TRACE("channel " + std::to_string(e.channel) + " note " + std::to_string(e.note) + " tick " +
                     std::to_string(e.tick));
        // The time is part of the match because the same click note recurs: channel and note alone
        // would find the first one for every beat. Messages that are not expected do not fail the
        // test.
        const auto found = FindFirst(sent, [&](const RecordedMessage& m) {
            return IsNoteOnOf(m, e.channel, e.note) &&
                   std::abs(SecondsAfter(m, origin) - SongOneSeconds(e.tick)) < 1e-6;
        });
        EXPECT_TRUE(found.has_value());
    }
    // No loop, cut or caesura lies in the way, so the position equals the ticks advanced.
    EXPECT_EQ(f.Player().GetPosition(), 5000u);
    // The manual clock sends each message when it is due.
    for (const RecordedMessage& m : sent)
        EXPECT_LE(m.deadline, m.sentAt);
}

TEST(MidiPlayerPlayback, DeadlinesFollowTheTempoScale)
{
    struct Case {
        double scale;
        std::optional<uint32_t> changeAtTick; // the scale is set at this tick instead of at the start
        double secondsOfTick960;
        double secondsOfTick4320;
    };
    // Tick 4320 lies 5 s into the song as written, so scale 2 gives 2.5 s and scale 0.5 gives 10
    // s. In the live case the first second has already passed at scale 1 and only the remaining 4
    // s are halved, which gives 3 s.
    const std::vector<Case> cases{
        {1.0, std::nullopt, 1.0, 5.0},
        {2.0, std::nullopt, 0.5, 2.5},
        {0.5, std::nullopt, 2.0, 10.0},
        // Live change at tick 960 (1 s): the rest plays twice as fast.
        {2.0, 960u, 1.0, 1.0 + 4.0 / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        PlayerFixture f;
        // Without a change tick the scale is set before Play, so that it holds from the first
        // message on.
        if (!c.changeAtTick)
            f.Player().SetTempoScale(c.scale);
        f.Player().Play();
        std::vector<RecordedMessage> sent;
        if (c.changeAtTick) {
            f.Player().AdvanceTicks(*c.changeAtTick);
            f.Player().SetTempoScale(c.scale);
            // The first part is taken before advancing further and the rest is appended to it,
            // which keeps the messages in sending order and the starting message at the front.
            sent = f.Take();
        }
        // Advances to tick 4400 in every case, just past the note at 4320: by 4400 from the start,
        // or by 3440 after the live change at 960.
        f.Player().AdvanceTicks(4400 - f.Player().GetPosition());
        for (RecordedMessage& m : f.Take())
            sent.push_back(std::move(m));
        const auto origin = sent.front().deadline;
        // Notes 64 and 69 stand for ticks 960 and 4320 on channel 0. FindFirst returns the
        // earliest match, so these notes must not sound before those ticks.
        const auto at960 = FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 64); });
        const auto at4320 = FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 69); });
        ASSERT_TRUE(at960 && at4320);
        EXPECT_NEAR(SecondsAfter(sent[*at960], origin), c.secondsOfTick960, 1e-6);
        EXPECT_NEAR(SecondsAfter(sent[*at4320], origin), c.secondsOfTick4320, 1e-6);
    }
}

TEST(MidiPlayerPlayback, TranspositionMovesSongNotesButNotTheDrumChannelOrTheClick)
{
    // Song "1" has piano and bass only, so a drum note is added on channel 9, which the click uses
    // too. Its number, 38, differs from the click's 76 and 77, so the two can be told apart.
    PlayerFixture f([](vesk::fixtures::ShowBuilder& show) { show.Song("1").Note(9, 240, 38, 90, 60); });
    f.Player().SetTransposition(3);
    sequencer::PlaybackClock::time_point origin;
    const std::vector<RecordedMessage> sent = PlayFromStart(f, 1000, &origin);

    const auto has = [&sent](uint8_t channel, uint8_t note) {
        return FindFirst(sent, [&](const RecordedMessage& m) { return IsNoteOnOf(m, channel, note); })
            .has_value();
    };
    // Three semitones up turn 60 into 63 on channel 0 and 40 into 43 on channel 1. The drum note
    // and both click notes keep their numbers. The absence of 60 shows that the written note is
    // replaced and not doubled.
    EXPECT_TRUE(has(0, 63));
    EXPECT_FALSE(has(0, 60));
    EXPECT_TRUE(has(1, 43));
    EXPECT_TRUE(has(9, 38));
    EXPECT_TRUE(has(9, 76));
    EXPECT_TRUE(has(9, 77));
    // The transposed note is the one that ends.
    EXPECT_TRUE(FindFirst(sent, [](const RecordedMessage& m) {
                    // MIDI can end a note with a note-off or with a note-on of velocity 0, and
                    // both are accepted. An end sent for the written 60 instead would leave 63
                    // sounding.
                    return m.bytes.size() == 3 && m.bytes[1] == 63 &&
                           ((m.bytes[0] == (kNoteOff | 0)) ||
                            (m.bytes[0] == (kNoteOn | 0) && m.bytes[2] == 0));
                }).has_value());
}

TEST(MidiPlayerPlayback, ChangeLogTranspositionAddsToTheUsers)
{
    PlayerFixture f(
        [](vesk::fixtures::ShowBuilder& show) { show.Song("1").Event(CL::Transpose(900, 2000, "t", -2)); });
    f.Player().SetTransposition(1);
    sequencer::PlaybackClock::time_point origin;
    const std::vector<RecordedMessage> sent = PlayFromStart(f, 3000, &origin);
    struct Case {
        uint8_t written;
        uint8_t played;
    };
    // Inside the span 900 to 2000 the two transpositions add up to 1 - 2 = -1, so 64 at tick 960
    // plays as 63 and 65 at 1920 as 64. Outside it only the user's +1 counts: 60 becomes 61 and 67
    // becomes 68.
    for (const Case& c : {Case{60, 61}, Case{64, 63}, Case{65, 64}, Case{67, 68}}) {
        SCOPED_TRACE(int(c.written));
        EXPECT_TRUE(FindFirst(sent, [&c](const RecordedMessage& m) {
                        return IsNoteOnOf(m, 0, c.played);
                    }).has_value());
    }
}

TEST(MidiPlayerPlayback, ChangeLogTempoScaleStretchesItsSpanWithinThePlayableRange)
{
    // The span starts 1 s into the song and lasts 1 s as written. Factor 2 shortens it to 0.5 s,
    // so tick 1920 comes at 1.5 s; factor 0.5 stretches it to 2 s, so it comes at 3 s. Tick 2880
    // follows 1 s later in both cases, because the scale ends with the span.
    struct Case {
        double factor;
        double secondsOfTick1920; // the scaled span is 960..1920, one second as written
        double secondsOfTick2880;
    };
    for (const Case& c :
         {Case{2.0, 1.5, 2.5}, Case{0.5, 3.0, 4.0}, Case{4.0, 1.5, 2.5}, Case{0.1, 3.0, 4.0}}) {
        // Factors 4.0 and 0.1 expect the same times as 2.0 and 0.5: a factor beyond that range has
        // the effect of the nearer limit.
        SCOPED_TRACE(c.factor);
        PlayerFixture f([&c](vesk::fixtures::ShowBuilder& show) {
            show.Song("1").Event(CL::TempoScale(960, 1920, "s", c.factor));
        });
        sequencer::PlaybackClock::time_point origin;
        const std::vector<RecordedMessage> sent = PlayFromStart(f, 3000, &origin);
        const auto at1920 = FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 65); });
        const auto at2880 = FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 67); });
        ASSERT_TRUE(at1920 && at2880);
        EXPECT_NEAR(SecondsAfter(sent[*at1920], origin), c.secondsOfTick1920, 1e-6);
        EXPECT_NEAR(SecondsAfter(sent[*at2880], origin), c.secondsOfTick2880, 1e-6);
    }
}

// One change-log edit of song "1" and how often channel 0's notes at 960 (64) and 1920 (65)
// then sound in the first 3400 ticks played.
struct FlowCase {
    const char* name;
    // Applied to song "1" while the show is being built, before the player loads it.
    std::function<void(SongBuilder&)> edit;
    size_t timesOf64;
    size_t timesOf65;
};

TEST(MidiPlayerPlayback, FlowControlLoopsAndCutsShapeWhatPlays)
{
    // The last number of Repeat and Vamp is the total of passes, the first included. A cut skips
    // its start tick but not its end tick: from 960 to 1920 it drops the note at 960 and keeps the
    // one at 1920.
    const std::vector<FlowCase> cases{
        {"plain", [](SongBuilder&) {}, 1, 1},
        {"repeat twice", [](SongBuilder& s) { s.Event(CL::Repeat(960, 1440, "r", 2)); }, 2, 1},
        {"vamp three passes", [](SongBuilder& s) { s.Event(CL::Vamp(960, 1440, "v", 3)); }, 3, 1},
        {"cut over both", [](SongBuilder& s) { s.Event(CL::Cut(900, 2000, "c", 0)); }, 0, 0},
        {"cut over the first", [](SongBuilder& s) { s.Event(CL::Cut(960, 1920, "c", 0)); }, 0, 1},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerFixture f([&c](vesk::fixtures::ShowBuilder& show) { c.edit(show.Song("1")); });
        f.Player().Play();
        // Ticks played include the repeated passes. Three vamp passes use 960 + 3 * 480 = 2400
        // ticks to reach tick 1440, and the 1000 left over carry playback past the note at 1920.
        // The longer cut takes it to tick 4500, still short of the song's end at 7680.
        f.Player().AdvanceTicks(3400);
        const std::vector<RecordedMessage> sent = f.Take();
        const auto count = [&sent](uint8_t note) {
            return static_cast<size_t>(
                std::count_if(sent.begin(), sent.end(),
                              [note](const RecordedMessage& m) { return IsNoteOnOf(m, 0, note); }));
        };
        EXPECT_EQ(count(64), c.timesOf64);
        EXPECT_EQ(count(65), c.timesOf65);
    }
}

TEST(MidiPlayerPlayback, ANewChangeLogBringsItsLoopsIntoPlayback)
{
    // An edit of the active log is announced with NotifyNewChangeLog and playback simply goes on.
    // A switch to another log goes through LoadNewChangeLog and is followed by a new Play.
    for (const bool switchLog : {false, true}) {
        SCOPED_TRACE(switchLog ? "change-log switch" : "change-log edit");
        PlayerFixture f;
        f.Player().Play();
        // Tick 100 lies before the repeat, so the new log arrives while both passes are still
        // ahead.
        f.Player().AdvanceTicks(100);
        f.ReplaceChangeLog(
            [](vesk::fixtures::ShowBuilder& show) { show.Song("1").Event(CL::Repeat(960, 1440, "r", 2)); });
        if (switchLog) {
            // The function maps a position in the old log to one in the new. The music is the same
            // here, so each tick maps to itself.
            f.Player().LoadNewChangeLog([](unsigned tick) { return tick; });
            f.Player().Play();
        } else {
            f.Player().NotifyNewChangeLog();
        }
        // From tick 100 the second pass begins after 860 + 480 = 1340 ticks, well within these
        // 1900. Without the new repeat the note at 960 would sound once.
        f.Player().AdvanceTicks(1900);
        const std::vector<RecordedMessage> sent = f.Take();
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 64); }),
                  2);
    }
}

TEST(MidiPlayerPlayback, LoopedSectionKeepsTheBeat)
{
    PlayerFixture f(
        [](vesk::fixtures::ShowBuilder& show) { show.Song("1").Event(CL::Vamp(960, 1440, "v", 3)); });
    sequencer::PlaybackClock::time_point origin;
    // 960 ticks up to the vamp, three passes of 480, another 480 to reach tick 1920, and 10 more
    // so that the note there is sent.
    const std::vector<RecordedMessage> sent = PlayFromStart(f, 960 + 3 * 480 + 480 + 10, &origin);
    std::vector<double> times;
    for (const RecordedMessage& m : sent)
        if (IsNoteOnOf(m, 0, 64) || IsNoteOnOf(m, 0, 65))
            times.push_back(SecondsAfter(m, origin));
    ASSERT_EQ(times.size(), 4u);
    // Note 64 opens each pass, half a second apart, at 1.0, 1.5 and 2.0 s. The vamp is left at 2.5
    // s, and note 65 follows 480 ticks later at 3.0 s. Time lost or gained at a jump back would
    // show up in these deadlines.
    const std::vector<double> expected{1.0, 1.5, 2.0, 3.0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-6) << i;
}

TEST(MidiPlayerPlayback, CaesuraHoldsUntilPlayResumesAtIt)
{
    PlayerFixture f([](vesk::fixtures::ShowBuilder& show) { show.Song("1").Event(CL::Caesura(1920, "z")); });
    f.Player().Play();
    // The advance asks for more than the caesura at 1920 lets through. The ticks left over are
    // dropped and not made up later, as the position of 2020 after the next 100 shows.
    f.Player().AdvanceTicks(3000);

    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Paused);
    EXPECT_EQ(f.Player().GetPosition(), 1920u);
    std::vector<RecordedMessage> sent = f.Take();
    // The note on the caesura's own tick is held back with it and sounds only after the resume.
    EXPECT_FALSE(FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 65); }).has_value());
    const auto caesuras = f.ReportsWithCode(vesk::fixtures::Caesura);
    ASSERT_EQ(caesuras.size(), 1u);
    EXPECT_EQ(caesuras.front().value, 1920);
    EXPECT_EQ(f.ReportsWithCode(vesk::fixtures::PlaybackPaused).size(), 1u);

    // Play releases the caesura that playback is standing on. Were it to hold again at the same
    // tick, playback could never get past it.
    f.Player().Play();
    f.Player().AdvanceTicks(100);
    sent = f.Take();
    EXPECT_TRUE(FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 65); }).has_value());
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Playing);
    EXPECT_EQ(f.Player().GetPosition(), 2020u);
}

TEST(MidiPlayerPlayback, SeekOntoACaesuraHoldsAtOnceUnlessTheUserCancelledIt)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "held");
        PlayerFixture f(
            [](vesk::fixtures::ShowBuilder& show) { show.Song("1").Event(CL::Caesura(1920, "z")); });
        // Playback has not run into the caesura here but is placed on it while stopped. Unlike the
        // Play that resumes from a caesura already reached, this first Play is held at 1920.
        f.Player().Seek(1920);
        // The cancellation comes after the seek, when the position is already on the caesura, and
        // before Play, which would otherwise be held.
        if (cancel)
            f.Player().UserCancelCaesura();
        f.Player().Play();
        f.Player().AdvanceTicks(100);
        EXPECT_EQ(f.Player().GetPlayerState(), cancel ? PlayerState::Playing : PlayerState::Paused);
        EXPECT_EQ(f.Player().GetPosition(), cancel ? 2020u : 1920u);
        EXPECT_EQ(
            FindFirst(f.Take(), [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 65); }).has_value(),
            cancel);
    }
}

TEST(MidiPlayerPlayback, LeavingAFermataEarlyGoesOnAtItsExactEnd)
{
    // The fermata ends between two MIDI clocks (20 ticks apart at 480 a quarter).
    constexpr uint32_t kFermataEnd = 1930;
    PlayerFixture f([](vesk::fixtures::ShowBuilder& show) {
        show.Song("1").Event(CL::Fermata(960, kFermataEnd, "f", 0));
    });
    f.Player().Play();
    // Tick 1200 lies inside the fermata, which runs from 960 to 1930.
    f.Player().AdvanceTicks(1200);
    // The vamp reports come by way of the GUI updater, so it has to run before they are looked
    // for.
    GetGuiUpdate().UpdateAll();
    ASSERT_FALSE(f.ReportsWithCode(vesk::fixtures::VampOn).empty());
    // Recorded messages and reports are both emptied, so that the checks below see only what
    // follows the exit.
    f.Take();
    f.Reports().Clear();

    f.Player().GetShowControl().FlowControlExit();
    f.Player().AdvanceTicks(600);
    GetGuiUpdate().UpdateAll();

    // The exit jumps from 1200 straight to 1930, and all 600 ticks are played from there, which
    // gives 2530. Landing on a MIDI clock instead, at 1920 or 1940, would give 2520 or 2540.
    EXPECT_EQ(f.Player().GetPosition(), kFermataEnd + 600);
    // The note at 1920 lies inside the fermata: leaving it skips the note.
    EXPECT_FALSE(
        FindFirst(f.Take(), [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 65); }).has_value());
    // The fermata must be reported as left and not as entered again.
    EXPECT_TRUE(f.ReportsWithCode(vesk::fixtures::VampOn).empty());
    EXPECT_FALSE(f.ReportsWithCode(vesk::fixtures::VampOff).empty());
    for (const vesk::fixtures::Report& status : f.ReportsWithCode(vesk::fixtures::StatusFlowControl))
        EXPECT_NE(status.text, "Skip");
}

} // namespace
} // namespace midi_player_test
