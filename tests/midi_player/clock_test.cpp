// The MIDI beat clock on the output: timing clocks at their deadlines, and Start, Stop, Continue
// and song position pointers around the transport.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "midi_player_fixture.h"
#include "vesk_core/events.h"

namespace midi_player_test {
namespace {

using sequencer::RecordedMessage;

constexpr uint8_t kTimingClock = 0xF8;
// 480 ticks a quarter divided by 24 clocks a quarter.
constexpr uint32_t kTicksPerClock = 20; // 480 a quarter

bool IsTimingClock(const RecordedMessage& m)
{
    return m.bytes.size() == 1 && m.bytes[0] == kTimingClock;
}

// The clock's messages in order, runs of timing clocks counted: "start 30clocks stop".
std::string ClockTrace(const std::vector<RecordedMessage>& messages)
{
    // Comparing one string checks the order of the transport messages and the number of clocks
    // between them at once. Deadlines play no part in it.
    std::string trace;
    int clocks = 0;
    const auto word = [&trace](const std::string& w) { trace += (trace.empty() ? "" : " ") + w; };
    // Writes the pending run of clocks, if there is one, and starts a new count. It must run
    // before each transport word and once more after the loop, or the last run would be lost.
    const auto flush = [&] {
        if (clocks > 0)
            word(std::to_string(clocks) + "clocks");
        clocks = 0;
    };
    for (const RecordedMessage& m : messages) {
        if (IsTimingClock(m)) {
            ++clocks;
            continue;
        }
        const uint8_t status = m.bytes[0];
        // Notes, controllers and the like are skipped before the flush, so a note between two
        // clocks does not split their run.
        if (status != 0xF2 && status != 0xFA && status != 0xFB && status != 0xFC)
            continue;
        flush();
        if (status == 0xF2)
            word("spp" + std::to_string(m.bytes[1] | m.bytes[2] << 7));
        else
            word(status == 0xFA ? "start" : status == 0xFB ? "continue" : "stop");
    }
    flush();
    return trace;
}

TEST(MidiPlayerClock, TimingClocksFollowTheTempoMapAndTheTempoScale)
{
    // Song "1": 120 bpm, 60 bpm from tick 3840.
    const auto songSeconds = [](uint32_t tick) {
        // At 120 bpm 960 ticks pass in a second, at 60 bpm 480. Tick 4320 is therefore at 4.0 +
        // 480 / 480 = 5.0 s, and at 2.5 s with a tempo scale of 2.
        return tick <= 3840 ? tick / 960.0 : 4.0 + (tick - 3840) / 480.0;
    };
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        PlayerFixture f;
        f.Player().SetTempoScale(scale);
        f.Player().Play();
        f.Player().AdvanceTicks(kSongEnd);
        const std::vector<RecordedMessage> sent = f.Take();

        // The Start message's deadline is the zero point for all clock times below, so the test
        // does not depend on when the player was started.
        const auto start =
            FindFirst(sent, [](const RecordedMessage& m) { return m.bytes == std::vector<uint8_t>{0xFA}; });
        ASSERT_TRUE(start.has_value());
        std::vector<RecordedMessage> clocks;
        std::copy_if(sent.begin(), sent.end(), std::back_inserter(clocks), IsTimingClock);
        // 24 a quarter: 96 in each of the four bars, the first at the start.
        ASSERT_EQ(clocks.size(), 4u * 96u);
        for (size_t k = 0; k < clocks.size(); ++k)
            EXPECT_NEAR(SecondsAfter(clocks[k], sent[*start].deadline),
                        songSeconds(k * kTicksPerClock) / scale, 1e-6)
                << k;
        // A clock on a note's tick shares its deadline.
        const auto note = FindFirst(sent, [](const RecordedMessage& m) { return IsNoteOnOf(m, 0, 69); });
        ASSERT_TRUE(note.has_value());
        // The note at tick 4320 meets clock 216. The deadlines are compared for equality, without
        // a tolerance, so both must come from the same time calculation.
        EXPECT_EQ(sent[*note].deadline, clocks[4320 / kTicksPerClock].deadline);
    }
}

TEST(MidiPlayerClock, StartStopContinueAndSongPositionAroundTheTransport)
{
    struct Case {
        const char* name;
        PlayerFixture::Edits edits;
        std::function<void(MidiPlayer&)> run;
        std::string trace;
    };
    const PlayerFixture::Edits none;
    // Expected counts follow from clocks at multiples of 20 ticks with the end of each advance
    // left out: 600 ticks give clocks at 0 to 580, which is 30. Playing on from where the song
    // stood gives a plain continue, a seek elsewhere puts a song position before it, and the
    // song's beginning gives start.
    const std::vector<Case> cases{
        {"pause and play on", none,
         [](MidiPlayer& p) {
             p.Play();
             p.AdvanceTicks(600);
             p.Pause(false);
             // Ticks that pass during the pause must add no clocks to the trace.
             p.AdvanceTicks(100);
             p.Play();
             p.AdvanceTicks(400);
         },
         "start 30clocks stop continue 20clocks"},
        {"stop and play on", none,
         [](MidiPlayer& p) {
             p.Play();
             // Stopping between two clocks must neither lose nor repeat one: the first stretch
             // ends with the clock at 580, the next begins with the one at 600.
             p.AdvanceTicks(590);
             p.StopPlayback();
             p.Play();
             p.AdvanceTicks(410);
         },
         "start 30clocks stop continue 20clocks"},
        {"seek while stopped, off the sixteenths", none,
         [](MidiPlayer& p) {
             p.Seek(1930);
             p.Play();
             p.AdvanceTicks(200);
         },
         "spp17 continue 5clocks"}, // clocks from the sixteenth at 2040
        {"seek while stopped after playing", none,
         [](MidiPlayer& p) {
             p.Play();
             p.AdvanceTicks(100);
             p.StopPlayback();
             p.Seek(960);
             p.Play();
             p.AdvanceTicks(100);
         },
         "start 5clocks stop spp8 continue 5clocks"},
        {"seek while playing", none,
         [](MidiPlayer& p) {
             p.Play();
             p.AdvanceTicks(480);
             // The receiver is stopped before it gets the new position: 1920 / 120 ticks a
             // sixteenth = 16.
             p.Seek(1920);
             p.AdvanceTicks(100);
         },
         "start 24clocks stop spp16 continue 5clocks"},
        {"back to the start while playing", none,
         [](MidiPlayer& p) {
             p.Play();
             p.AdvanceTicks(480);
             // A seek to the beginning is announced with start alone, not with position 0 and
             // continue.
             p.Seek(0);
             p.AdvanceTicks(100);
         },
         "start 24clocks stop start 5clocks"},
        {"song end", none,
         [](MidiPlayer& p) {
             // Position 7200 / 120 = 60, and the remaining 480 ticks of the song give 24 clocks.
             // The rest of the advance adds nothing after the stop.
             p.Seek(7200);
             p.Play();
             p.AdvanceTicks(1000);
         },
         "spp60 continue 24clocks stop"},
        {"another song from its start", none,
         [](MidiPlayer& p) {
             p.Play();
             p.AdvanceTicks(100);
             p.LoadSong("2");
             p.Play();
             p.AdvanceTicks(100);
         },
         "start 5clocks stop start 5clocks"},
        {"attacca into the next song", [](vesk::fixtures::ShowBuilder& s) { s.Song("1").Attacca(1); },
         [](MidiPlayer& p) {
             p.Play();
             // Four bars of 96 clocks make 384. The join still sends a stop and a start, so the
             // receiver counts the second song from its own beginning.
             p.AdvanceTicks(kSongEnd + 100);
         },
         "start 384clocks stop start 5clocks"},
        {"caesura hold", [](vesk::fixtures::ShowBuilder& s) { s.Song("1").Event(CL::Caesura(1920, "z")); },
         [](MidiPlayer& p) {
             p.Play();
             // The advance goes far past the caesura, yet only 1920 / 20 = 96 clocks come out,
             // because playback holds there until the second Play.
             p.AdvanceTicks(3000);
             p.Play();
             p.AdvanceTicks(100);
         },
         "start 96clocks stop continue 5clocks"},
        {"fade out", none,
         [](MidiPlayer& p) {
             p.Play();
             p.AdvanceTicks(480);
             // 0.24 s at 960 ticks a second are about 230 ticks after 480. The last clock before
             // that is at 700, the 36th.
             p.Fade([] {}, 0.24f);
             p.AdvanceMilliseconds(500);
             p.AdvanceTicks(100);
         },
         "start 36clocks stop"}, // the fade ends at tick 710
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own player, so no clock state carries over from the one before.
        PlayerFixture f(c.edits);
        c.run(f.Player());
        EXPECT_EQ(ClockTrace(f.Take()), c.trace);
    }
}

} // namespace
} // namespace midi_player_test
