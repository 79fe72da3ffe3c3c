// Transport: stop, pause, jumps, seeks, song ends and song changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui_update.h"
#include "midi_player_fixture.h"
#include "player_state.h"
#include "sequencer/mixer_state.h"
#include "show_control.h"
#include "vesk_core/events.h"
#include "vesk_core/gui_dispatcher.h"

namespace midi_player_test {
namespace {

using sequencer::RecordedMessage;
namespace report = vesk::fixtures;

// Accepts both MIDI forms of a note-off: the message of its own, and a note-on with velocity 0.
// For channel 1 and note 40, the bytes 0x81 40 64 and 0x91 40 0 both match. The size is tested
// first, so shorter messages such as a program change are rejected before their missing bytes are
// read.
bool IsNoteOffOf(const RecordedMessage& m, uint8_t channel, uint8_t note)
{
    if (m.bytes.size() != 3 || (m.bytes[0] & 0x0F) != channel || m.bytes[1] != note)
        return false;
    const uint8_t kind = m.bytes[0] & 0xF0;
    return kind == kNoteOff || (kind == kNoteOn && m.bytes[2] == 0);
}

TEST(MidiPlayerTransport, PlayIsPlayingBeforeItReturnsAndReportsOnce)
{
    // Built with its defaults, the fixture leaves time to the test: the song moves on when
    // AdvanceTicks is called, so positions can be checked to the tick.
    PlayerFixture f;
    f.Player().Play();
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Playing);
    f.Player().Play(); // already rendering: nothing
    EXPECT_EQ(f.ReportsWithCode(report::PlaybackStarted).size(), 1u);
}

TEST(MidiPlayerTransport, StopAndPauseSilenceSoundingNotesOnly)
{
    // Stop and pause must silence and hold alike; just the resulting state differs, so one body
    // checks both.
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause" : "stop");
        PlayerFixture f;
        f.Player().Play();
        f.Player().AdvanceTicks(600); // the bass (480..1440) sounds, the first piano note has ended
        // Discards what was sent so far. The next Take then holds just what the stop or pause
        // itself sent.
        f.Take();
        if (pause)
            f.Player().Pause(false);
        else
            f.Player().StopPlayback();
        const std::vector<RecordedMessage> sent = f.Take();

        EXPECT_EQ(f.Player().GetPlayerState(), pause ? PlayerState::Paused : PlayerState::Stopped);
        // Exactly one note-off: none would leave the bass hanging, two would mean it was silenced
        // twice.
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [](const RecordedMessage& m) { return IsNoteOffOf(m, 1, 40); }),
                  1);
        // Note 60 had ended by itself. An implementation that sent note-offs for all notes
        // regardless of whether they sound would fail here.
        EXPECT_FALSE(
            FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOffOf(m, 0, 60); }).has_value());
        // Controller 64 is the sustain pedal. It is released once on each of these channels, since
        // a held pedal would keep notes ringing after their note-offs.
        for (const uint8_t channel : {0, 1, 9})
            EXPECT_EQ(ControllerValues(sent, channel, 64), std::vector<int>{0}) << "channel " << int(channel);
        EXPECT_EQ(f.Player().GetPosition(), 600u);

        // Nothing more while held; playing goes on from the held position.
        f.Player().AdvanceTicks(500);
        // The 500 ticks passed while held must neither send anything nor be made up later.
        EXPECT_TRUE(f.Take().empty());
        f.Player().Play();
        f.Player().AdvanceTicks(400);
        // 600 + 400 = 1000. Had the held ticks counted, this would read 1500.
        EXPECT_EQ(f.Player().GetPosition(), 1000u);
        EXPECT_TRUE(
            FindFirst(f.Take(), [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 64); }).has_value());
    }
}

TEST(MidiPlayerTransport, JumpResendsProgramVolumeAndPanBeforeTheFirstNote)
{
    PlayerFixture f;
    f.Player().Play();
    f.Player().AdvanceTicks(600);
    f.Take();
    f.Player().JumpToTickIndex(1900);
    // The target can be read at once, before a tick has been played from the new place.
    EXPECT_EQ(f.Player().GetPosition(), 1900u);
    // Takes playback from 1900 to 2000, across the note 65 at tick 1920.
    f.Player().AdvanceTicks(100);
    const std::vector<RecordedMessage> sent = f.Take();

    const auto firstNote = FindFirst(sent, IsNoteOn);
    ASSERT_TRUE(firstNote.has_value());
    EXPECT_TRUE(IsNoteOnOf(sent[*firstNote], 0, 65));
    // The index of the first note is also the number of messages before it, so this range holds
    // all that went out ahead of that note.
    const std::vector<RecordedMessage> before(sent.begin(),
                                              sent.begin() + static_cast<std::ptrdiff_t>(*firstNote));
    // The bass would have ended at tick 1440, which the jump passes over. Its own note-off is thus
    // not played, and the jump has to send one.
    EXPECT_TRUE(
        FindFirst(before, [](const RecordedMessage& m) { return IsNoteOffOf(m, 1, 40); }).has_value());
    // The settings in force at the jump's target, which the receiver must have before it sounds a
    // note there.
    struct Expected {
        uint8_t channel;
        uint8_t program;
        int volume;
        int pan;
    };
    for (const Expected& e : {Expected{0, 5, 100, 30}, Expected{1, 33, 90, 64}}) {
        SCOPED_TRACE("channel " + std::to_string(e.channel));
        EXPECT_TRUE(FindFirst(before, [&e](const RecordedMessage& m) {
                        return m.bytes.size() == 2 && m.bytes[0] == (kProgram | e.channel) &&
                               m.bytes[1] == e.program;
                    }).has_value());
        // Controllers 7 and 10 are volume and pan. Just the last value before the note decides how
        // it sounds, so earlier ones are allowed. The lists are asserted non-empty because back on
        // an empty vector is undefined.
        const std::vector<int> volumes = ControllerValues(before, e.channel, 7);
        const std::vector<int> pans = ControllerValues(before, e.channel, 10);
        ASSERT_FALSE(volumes.empty());
        ASSERT_FALSE(pans.empty());
        EXPECT_EQ(volumes.back(), e.volume);
        EXPECT_EQ(pans.back(), e.pan);
    }
    EXPECT_EQ(f.Player().GetPosition(), 2000u);
}

TEST(MidiPlayerTransport, SeekWhileStoppedMovesThePositionAndPlayStartsThere)
{
    // Ticks 2000 to 3000 of song "1" are cut out, so a seek may not come to rest inside them.
    PlayerFixture f([](report::ShowBuilder& show) { show.Song("1").Event(CL::Cut(2000, 3000, "c", 0)); });
    struct Case {
        unsigned target;
        uint32_t position;
    };
    // One target before the cut, one inside and one after it. 1000 and 4000 are kept as they are,
    // while 2500 lands on the cut's end, 3000.
    for (const Case& c : {Case{1000, 1000}, Case{2500, 3000}, Case{4000, 4000}}) {
        SCOPED_TRACE(c.target);
        f.Player().Seek(c.target);
        EXPECT_EQ(f.Player().GetPosition(), c.position);
    }
    f.Player().Seek(2500);
    f.Player().Play();
    f.Player().AdvanceTicks(10);
    // Play starts from the adjusted position and not the requested one: 3000 + 10 = 3010.
    EXPECT_EQ(f.Player().GetPosition(), 3010u);
}

TEST(MidiPlayerTransport, EveryMoveAtRestIsReportedAtOnce)
{
    PlayerFixture f([](report::ShowBuilder& show) {
        show.Song("1").Event(CL::Marker(960, "Intro", "m1")).Event(CL::Marker(5760, "Chorus", "m2"));
    });
    // One move and the reports it must cause. The moves carry on from each other, so a row's
    // expected tick depends on the rows above it.
    struct Move {
        const char* name;
        std::function<void(MidiPlayer&)> run;
        int tick;
        const char* barBeat;
        int alsoCode; // a further report the place changes, or 0
        const char* alsoText;
    };
    // Bars here are 1920 ticks long and beats 480. Tick 2400 is 1920 + 480, thus bar 2, beat 2,
    // written "000202". From there the next bar is at 3840, the one before that at 1920, the next
    // marker at 5760 and the previous one at 960. Reordering the rows breaks these values.
    const Move moves[] = {
        {"seek", [](MidiPlayer& p) { p.Seek(2400); }, 2400, "000202", 0, ""},
        {"next bar", [](MidiPlayer& p) { p.SeekToNextMeasure(); }, 3840, "000301", report::Tempo, "60"},
        {"previous bar", [](MidiPlayer& p) { p.SeekToPreviousMeasure(); }, 1920, "000201", report::Tempo,
         "120"},
        {"next marker", [](MidiPlayer& p) { p.SeekRight(); }, 5760, "000401", report::Marker, "Chorus"},
        {"previous marker", [](MidiPlayer& p) { p.SeekLeft(); }, 960, "000103", report::Marker, "Intro"},
    };
    // Waits for a report with the given code and text. A negative value stands for any value, for
    // reports where just the text matters. The wait is bounded, so a missing report fails the test
    // and does not hang it.
    const auto reported = [&f](int code, int value, const std::string& text) {
        return f.Reports()
            .WaitFor(
                [&](const report::Report& r) {
                    return r.code == code && (value < 0 || r.value == value) && r.text == text;
                },
                std::chrono::seconds(5))
            .has_value();
    };
    // Both passes share one player, so the second begins where the first ended. That does no harm
    // because the first move is a seek to an absolute tick.
    for (const bool paused : {false, true}) {
        if (paused) {
            f.Player().Play();
            f.Player().AdvanceTicks(100);
            // As the façade pauses: the display's pacing stops with playback.
            f.Player().Pause(false);
            GetGuiUpdate().Pause();
        }
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(paused ? "paused, " : "stopped, ") + move.name);
            // Flushing comes before clearing. The other way round, a report still queued from the
            // previous move could arrive after Clear and be taken for this move's.
            notify::GuiDispatcherFlushForTesting();
            f.Reports().Clear();
            move.run(f.Player());
            EXPECT_TRUE(reported(report::Playhead, move.tick, ""));
            EXPECT_TRUE(reported(report::BarBeat, -1, move.barBeat));
            if (move.alsoCode != 0)
                EXPECT_TRUE(reported(move.alsoCode, -1, move.alsoText));
        }
    }
}

TEST(MidiPlayerTransport, EndOfSongStopsAndTheNextSongFollows)
{
    PlayerFixture f;
    f.Player().Play();
    // Runs 1000 ticks beyond the end. Without attacca, those must not be played into the next
    // song, which is why the position below is 0.
    f.Player().AdvanceTicks(kSongEnd + 1000);

    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Stopped);
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "2");
    EXPECT_EQ(f.Player().GetPosition(), 0u);
    EXPECT_EQ(f.ReportsWithCode(report::PlaybackStopped).size(), 1u);
    const auto loaded = f.ReportsWithCode(report::SongLoaded);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.front().text, "2");
    // Song "2" waits to be played.
    EXPECT_FALSE(
        FindFirst(f.Take(), [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 72); }).has_value());
}

TEST(MidiPlayerTransport, LastSongEndsWithNoNextSong)
{
    PlayerFixture f;
    // Starts from the last song of the default show, so its end has nothing to lead to.
    f.Player().LoadSong("2");
    f.Player().Play();
    f.Player().AdvanceTicks(5000);
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Stopped);
    // With no song to follow, the ended song stays the active one.
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "2");
    EXPECT_EQ(f.ReportsWithCode(report::NoNextSong).size(), 1u);
}

TEST(MidiPlayerTransport, AttaccaRunsIntoTheNextSongWithoutStopping)
{
    PlayerFixture f([](report::ShowBuilder& show) { show.Song("1").Attacca(1); });
    f.Player().Play();
    // The 100 ticks beyond the end belong to song "2" and must appear as its position. A loop that
    // dropped the rest of a step at the song change would give 0.
    f.Player().AdvanceTicks(kSongEnd + 100);

    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Playing);
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "2");
    EXPECT_EQ(f.Player().GetPosition(), 100u);
    // Listeners must not see a stop between the songs, while the song change itself is still
    // reported.
    EXPECT_TRUE(f.ReportsWithCode(report::PlaybackStopped).empty());
    EXPECT_EQ(f.ReportsWithCode(report::SongLoaded).size(), 1u);
    EXPECT_TRUE(
        FindFirst(f.Take(), [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 72); }).has_value());
}

TEST(MidiPlayerTransport, WhatFollowsASongIsPreparedAfreshWhenItChanges)
{
    // A change made after the next song was prepared, and what must be true once song "1" has
    // ended.
    struct Case {
        const char* what;
        uint8_t firstSongAttacca;
        std::function<void(PlayerFixture&)> change;
        std::string songAfterTheEnd;
        PlayerState state;
    };
    // The cases show the attacca values in use: 0 stops after the song with the next one loaded, 1
    // runs straight on, and 2 on a song leaves it out. With 2 on song "2", the end of "1"
    // therefore leads to "3", still playing.
    const std::vector<Case> cases = {
        {"nothing changed", 1, [](PlayerFixture&) {}, "2", PlayerState::Playing},
        {"attacca switched off", 1, [](PlayerFixture& f) { f.Player().SetAttaccaState("1", 0); }, "2",
         PlayerState::Stopped},
        {"attacca switched on", 0, [](PlayerFixture& f) { f.Player().SetAttaccaState("1", 1); }, "2",
         PlayerState::Playing},
        {"next song skipped", 1, [](PlayerFixture& f) { f.Player().SetAttaccaState("2", 2); }, "3",
         PlayerState::Playing},
        {"change log edited", 1,
         [](PlayerFixture& f) {
             // Makes the same skip as the case before, but by way of an edited change log that the
             // player reloads. The function passed to the reload returns ticks unchanged.
             f.ReplaceChangeLog([](report::ShowBuilder& show) { show.Song("2").Attacca(2); });
             f.Player().LoadNewChangeLog([](unsigned tick) { return tick; });
         },
         "3", PlayerState::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFixture f([&c](report::ShowBuilder& show) {
            // The third song gives the skipping cases somewhere to go.
            show.Song("1").Attacca(c.firstSongAttacca);
            show.AddSong("3", "Three").Meter(0, 4, 4).Tempo(0, 120).Note(0, 0, 76, 90, 240).Bars(2);
        });
        // What was prepared for the show as it was must not be what plays.
        f.Player().WaitForNextSongPlan();
        c.change(f);
        // Waits again so that the result does not depend on how far the renewed preparation has
        // got when the song ends.
        f.Player().WaitForNextSongPlan();
        f.Player().Play();
        f.Player().AdvanceTicks(kSongEnd + 100);
        EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), c.songAfterTheEnd);
        EXPECT_EQ(f.Player().GetPlayerState(), c.state);
    }
}

TEST(MidiPlayerTransport, ASongTheChangeLogLacksIsRefusedBeforeAnythingChanges)
{
    // Song "3" is part of the show but has no entry in the change log, so loading it cannot
    // succeed.
    PlayerFixture f([](report::ShowBuilder& show) {
        show.AddSong("3", "Three")
            .Meter(0, 4, 4)
            .Tempo(0, 120)
            .Note(0, 0, 76, 90, 240)
            .Bars(2)
            .NotInChangeLog();
    });
    EXPECT_THROW(f.Player().LoadSong("3"), std::out_of_range);

    // The refused load must leave song "1" whole: its number, its end tick and its notes are
    // checked, since a load that failed halfway could have replaced some of them.
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "1");
    EXPECT_EQ(f.Player().GetShowControl().GetEndTickIndex(), kSongEnd);
    f.Player().Play();
    f.Player().AdvanceTicks(100);
    EXPECT_TRUE(
        FindFirst(f.Take(), [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 60); }).has_value());
}

TEST(MidiPlayerTransport, NextAndPreviousSong)
{
    PlayerFixture f;
    f.Player().Play();
    f.Player().AdvanceTicks(100);
    // NextSong returns false when it moved to another song, and true below when there was none to
    // move to.
    EXPECT_FALSE(f.Player().NextSong());
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "2");
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Stopped);
    // The song was playing, so leaving it counts as a stop.
    EXPECT_EQ(f.ReportsWithCode(report::PlaybackStopped).size(), 1u);

    EXPECT_TRUE(f.Player().NextSong()); // no song after "2": nothing changes
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "2");

    f.Player().PrevSong();
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "1");
    // Moves away from the start, so that the 0 checked below shows a real return.
    f.Player().Seek(1000);
    f.Player().PrevSong(); // the first song starts again
    EXPECT_EQ(f.Player().GetActiveSongNumberRef().Get(), "1");
    EXPECT_EQ(f.Player().GetPosition(), 0u);
    // Still one: the later song changes happened while stopped and so had no playback to end.
    EXPECT_EQ(f.ReportsWithCode(report::PlaybackStopped).size(), 1u);
    // Three loads: "2" by NextSong, "1" by the first PrevSong, and "1" again by the second. The
    // NextSong that found no song adds none.
    EXPECT_EQ(f.ReportsWithCode(report::SongLoaded).size(), 3u);
}

TEST(MidiPlayerTransport, HaltDropsAPendingJumpAndShutdownIsIdempotent)
{
    PlayerFixture f;
    f.Player().Play();
    f.Player().AdvanceTicks(100);
    // No ticks are advanced after this, so the jump is still waiting when the halt comes.
    f.Player().JumpToTickIndex(3000);
    f.Player().HaltPlayback();
    f.Player().HaltPlayback();
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Stopped);
    // Back at the last tick played, and not at 3000. The second halt must change nothing either.
    EXPECT_EQ(f.Player().GetPosition(), 100u);
    f.Player().Shutdown();
    f.Player().PrepareForExit();
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Stopped);
}

// Leaving a fermata that lasts to the song's end records a jump to the end; a stop before the
// playback loop took it leaves the player where it stopped, and Play plays on from there.
TEST(MidiPlayerTransport, PlayAfterLeavingAFermataAndStoppingPlaysWhereItStopped)
{
    // The three ways of stopping are tried separately, as each has to drop the recorded jump.
    const std::vector<std::function<void(MidiPlayer&)>> stops{
        [](MidiPlayer& player) { player.StopPlayback(); },
        [](MidiPlayer& player) { player.UserRequestedStop(); },
        [](MidiPlayer& player) { player.HaltPlayback(); },
    };
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(i);
        PlayerFixture f([](vesk::fixtures::ShowBuilder& show) {
            show.Song("1").Event(CL::Fermata(3840, kSongEnd, "f", 0));
        });
        MidiPlayer& player = f.Player();
        player.Play();
        // Tick 4000 lies past the fermata's start at 3840, so the player is inside it.
        player.AdvanceTicks(4000);
        // Brings the display reports up to date, so the check below can confirm that the fermata
        // was entered.
        GetGuiUpdate().UpdateAll();
        ASSERT_FALSE(f.ReportsWithCode(report::VampOn).empty());
        player.GetShowControl().FlowControlExit();
        stops[i](player);
        // Read from the player and not written as a number, since what matters is that Play goes
        // on from this same place.
        const uint32_t stoppedAt = player.GetPosition();
        EXPECT_LT(stoppedAt, kSongEnd);

        f.Take();
        player.Play();
        player.AdvanceTicks(200);
        EXPECT_EQ(player.GetPlayerState(), PlayerState::Playing);
        // Had the jump to the end survived the stop, Play would have ended the song and this
        // position and the song number would differ.
        EXPECT_EQ(player.GetPosition(), stoppedAt + 200);
        EXPECT_EQ(player.GetActiveSongNumberRef().Get(), "1");
    }
}

} // namespace
} // namespace midi_player_test

namespace midi_player_test {
namespace {

TEST(MidiPlayerMixer, ChangesWhilePlayingReachTheOutput)
{
    PlayerFixture f;
    f.Player().Play();
    f.Player().AdvanceTicks(100);
    f.Take();
    // A reference to the player's own mixer, so the calls below act on the song while it plays.
    sequencer::MixerState& mixer = f.Player().GetMixer();
    mixer.SetProgram(0, 7);
    mixer.SetPan(1, 100);
    mixer.SetMuted(0, true);
    // Long enough to pass note 64 on channel 0, which would have sounded had the channel not been
    // muted.
    f.Player().AdvanceTicks(2000);
    const std::vector<RecordedMessage> sent = f.Take();

    // The program change goes out once, and does so although the same channel has been muted.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const RecordedMessage& m) {
                                return m.bytes == std::vector<uint8_t>{kProgram | 0, 7};
                            }),
              1);
    // The list must hold 100 and nothing else: one change gives one message, with no old value
    // sent again.
    EXPECT_EQ(ControllerValues(sent, 1, 10), std::vector<int>{100});
    EXPECT_FALSE(FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 64); }).has_value());
    // A mute concerns its own channel; channel 9 plays on.
    EXPECT_TRUE(FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 9, 77); }).has_value());
}

} // namespace
} // namespace midi_player_test
