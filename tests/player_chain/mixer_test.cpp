/*
 * Checks the mixer side of the product interface: names, volume, pan, program, mute and solo for
 * each track, and the click volume. The tests set values through QuentaInterface and read them
 * back, while the song loaded by the fixture supplies the defaults. The last test goes further and
 * plays on the manual clock, counting the notes that arrive in the recording sink.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chain_fixture.h"

using vesk::fixtures::ChainFixture;

namespace {

// mixer_ refers to the product inside fixture_, so fixture_ must be declared first. Reopening or
// closing the fixture in a test would leave the reference dangling.
class Mixer : public ::testing::Test {
protected:
    ChainFixture fixture_;
    QuentaInterface& mixer_ = fixture_.Product();
};

// Note-ons of a channel that reached the output.
size_t NoteOns(const std::vector<sequencer::RecordedMessage>& messages, uint8_t channel)
{
    // A note-on has the status byte 0x90 combined with the channel, so channel 9 gives 0x99. One
    // with velocity 0 means note-off in MIDI and is not counted.
    size_t count = 0;
    for (const auto& message : messages)
        if (message.bytes.size() == 3 && message.bytes[0] == (0x90 | channel) && message.bytes[2] != 0)
            ++count;
    return count;
}

} // namespace

TEST_F(Mixer, TracksStartAtTheSongsDefaults)
{
    // Tracks are keyed by their channel in the fixture show, 1 and 9, not by their position in the
    // song.
    EXPECT_EQ(mixer_.GetTrackNamesByTrackId(),
              (std::map<uint16_t, std::string>{{1, "Lead Vocal"}, {9, "Drums"}}));
    EXPECT_TRUE(mixer_.GetTrackIsVocalTrack(1));
    EXPECT_FALSE(mixer_.GetTrackIsVocalTrack(9));
    EXPECT_EQ(mixer_.GetTrackVolume(1), 100);
    EXPECT_EQ(mixer_.GetTrackPan(1), 40);
    EXPECT_EQ(mixer_.GetTrackProgramId(1), 52);
    EXPECT_EQ(mixer_.GetTrackVolume(9), 90);
    EXPECT_FALSE(mixer_.GetTrackIsMuted(1));
    EXPECT_FALSE(mixer_.GetTrackIsSoloed(1));
    EXPECT_FALSE(mixer_.GetTrackIsMutedByOtherSolo(1));
}

TEST_F(Mixer, SettersShowAtOnceAndClampAndIgnoreUnknownTracks)
{
    // One row for each setter: the call, the getter that shows its effect, and the value expected
    // on a known track.
    struct Case {
        std::string name;
        std::function<void(uint16_t)> set;
        std::function<int(uint16_t)> get;
        int expected;
    };
    const std::vector<Case> cases = {
        {"mute", [&](uint16_t t) { mixer_.SetTrackIsMuted(t, true); },
         [&](uint16_t t) { return int(mixer_.GetTrackIsMuted(t)); }, 1},
        {"solo", [&](uint16_t t) { mixer_.SetTrackIsSoloed(t, true); },
         [&](uint16_t t) { return int(mixer_.GetTrackIsSoloed(t)); }, 1},
        {"muted by solo", [&](uint16_t t) { mixer_.SetTrackIsMutedByOtherSolo(t, true); },
         [&](uint16_t t) { return int(mixer_.GetTrackIsMutedByOtherSolo(t)); }, 1},
        {"volume", [&](uint16_t t) { mixer_.SetTrackVolume(t, 70); },
         [&](uint16_t t) { return int(mixer_.GetTrackVolume(t)); }, 70},
        {"volume clamped", [&](uint16_t t) { mixer_.SetTrackVolume(t, 200); },
         [&](uint16_t t) { return int(mixer_.GetTrackVolume(t)); }, 127},
        {"pan", [&](uint16_t t) { mixer_.SetTrackPan(t, 0); },
         [&](uint16_t t) { return int(mixer_.GetTrackPan(t)); }, 0},
        {"pan clamped", [&](uint16_t t) { mixer_.SetTrackPan(t, 128); },
         [&](uint16_t t) { return int(mixer_.GetTrackPan(t)); }, 127},
        {"program clamped", [&](uint16_t t) { mixer_.SetTrackProgramId(t, 255); },
         [&](uint16_t t) { return int(mixer_.GetTrackProgramId(t)); }, 127},
    };
    // The rows share one mixer and run in order, so values set by earlier rows are still in place.
    // Track 5 is not in the song: setting it must do nothing, and its getters answer 0.
    for (const Case& c : cases) {
        c.set(1);
        EXPECT_EQ(c.get(1), c.expected) << c.name;
        c.set(5);
        EXPECT_EQ(c.get(5), 0) << c.name << " on a track the song lacks";
    }
    mixer_.SetClickVolume(255);
    EXPECT_EQ(mixer_.GetClickVolume(), 127);
}

TEST_F(Mixer, ResetRestoresTheSongsDefaultsButKeepsTheClickVolume)
{
    // Spreads the changes over both tracks, so a reset that reached only one of them would be
    // noticed.
    mixer_.SetTrackIsMuted(1, true);
    mixer_.SetTrackIsSoloed(9, true);
    mixer_.SetTrackIsMutedByOtherSolo(1, true);
    mixer_.SetTrackVolume(1, 10);
    mixer_.SetTrackPan(9, 0);
    mixer_.SetClickVolume(60);

    mixer_.ResetMixerToDefaultSettings();
    EXPECT_FALSE(mixer_.GetTrackIsMuted(1));
    EXPECT_FALSE(mixer_.GetTrackIsSoloed(9));
    EXPECT_FALSE(mixer_.GetTrackIsMutedByOtherSolo(1));
    EXPECT_EQ(mixer_.GetTrackVolume(1), 100);
    EXPECT_EQ(mixer_.GetTrackPan(9), 64);
    EXPECT_EQ(mixer_.GetClickVolume(), 60);
}

TEST_F(Mixer, EachSongLoadsItsOwnTracks)
{
    mixer_.SetTrackIsMuted(1, true);
    fixture_.Product().LoadSong("2");
    // The whole map is compared, so a track left over from the first song would fail here.
    EXPECT_EQ(mixer_.GetTrackNamesByTrackId(), (std::map<uint16_t, std::string>{{0, "Piano"}}));
    EXPECT_EQ(mixer_.GetTrackVolume(0), 110);
    EXPECT_FALSE(mixer_.GetTrackIsMuted(1));
}

TEST_F(Mixer, AMutedTrackIsSilentWhileTheOthersPlay)
{
    mixer_.SetTrackIsMuted(1, true);
    fixture_.Product().Play();
    // Two bars of 1920 ticks, enough to pass the notes at ticks 0 and 1920 on both tracks.
    fixture_.Product().GetMidiPlayer().AdvanceTicks(1920 * 2);
    const auto messages = fixture_.Sink().Take();
    EXPECT_EQ(NoteOns(messages, 1), 0u);
    // Shows that playback really ran; otherwise the zero above would prove nothing.
    EXPECT_GT(NoteOns(messages, 9), 0u);
}
