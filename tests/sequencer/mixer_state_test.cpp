/*
 * Checks how a MixerState turns track settings into changes of the MIDI stream. LoadTracks gives
 * each track its defaults, the setters change them, and Filter then drops a note-on or scales its
 * velocity, while other messages pass as they are. SetupMessages gives the program and pan to send
 * for each track. The fixture loads three tracks before each test, and Played shows the fate of a
 * single note-on.
 */
#include <gtest/gtest.h>

#include "sequencer/mixer_state.h"
#include "song_fixtures.h"

namespace {

using sequencer::MixerState;
using sequencer::ScheduledEvent;
using sequencer::testing::Bytes;

ScheduledEvent NoteOn(uint8_t channel, uint8_t velocity)
{
    return {0, {uint8_t(0x90 | channel), 60, velocity}, 3};
}

// Piano on channel 0, a vocal on channel 1 (volume 64), drums on channel 9.
class MixerStateTest : public ::testing::Test {
protected:
    MixerStateTest()
    {
        // The last three numbers are volume, pan and program: Piano starts at volume 100, pan 20
        // and program 5.
        mixer_.LoadTracks({{0, "Piano", false, 100, 20, 5},
                           {1, "Alto", true, 64, 64, 52},
                           {9, "Drums", false, 127, 64, 0}});
    }

    // The velocity after the mixer, or -1 when the note-on is dropped.
    int Played(uint8_t channel, uint8_t velocity = 127) const
    {
        // Filter changes the event in place, so the scaled velocity is read back from its third
        // byte.
        ScheduledEvent event = NoteOn(channel, velocity);
        return mixer_.Filter(event) ? event.bytes[2] : -1;
    }

    MixerState mixer_;
};

TEST_F(MixerStateTest, TracksStartAtTheSongDefaults)
{
    EXPECT_EQ(mixer_.TrackIds(), (std::vector<uint16_t>{0, 1, 9}));
    EXPECT_EQ(mixer_.GetName(1), "Alto");
    EXPECT_TRUE(mixer_.GetVocal(1));
    EXPECT_FALSE(mixer_.GetVocal(0));
    EXPECT_EQ(mixer_.GetVolume(1), 64);
    EXPECT_EQ(mixer_.GetPan(0), 20);
    EXPECT_EQ(mixer_.GetProgram(1), 52);
    EXPECT_EQ(mixer_.GetClickVolume(), 127);

    std::vector<ScheduledEvent> messages{ScheduledEvent{0, {0x90, 60, 100}, 3}}; // replaced
    mixer_.SetupMessages(messages);
    std::vector<std::vector<uint8_t>> setup;
    for (const ScheduledEvent& event : messages)
        setup.push_back(Bytes(event));
    // Each track gives a program change and then controller 10, its pan, in the order of the track
    // ids. Volume is not among them because it acts on the velocities instead.
    EXPECT_EQ(setup, (std::vector<std::vector<uint8_t>>{
                         {0xC0, 5}, {0xB0, 10, 20}, {0xC1, 52}, {0xB1, 10, 64}, {0xC9, 0}, {0xB9, 10, 64}}));
}

TEST_F(MixerStateTest, UnknownTracksIgnoreSettersAndReadAsZero)
{
    mixer_.SetMuted(5, true);
    mixer_.SetVolume(5, 10);
    // 300 is above the highest MIDI channel, 15, so this id could not belong to any channel.
    mixer_.SetVolume(300, 10);
    EXPECT_FALSE(mixer_.GetMuted(5));
    EXPECT_EQ(mixer_.GetVolume(5), 0);
    EXPECT_EQ(mixer_.GetName(5), "");
    EXPECT_EQ(Played(5, 90), 90) << "a channel without a track passes unchanged";
}

TEST_F(MixerStateTest, MuteSoloAndVolumeActOnNoteOns)
{
    EXPECT_EQ(Played(0, 127), 100) << "scaled by volume / 127";
    // 100 * 64 / 127 is about 50.4, which becomes 50.
    EXPECT_EQ(Played(1, 100), 50);
    EXPECT_EQ(Played(9, 77), 77);
    mixer_.SetVolume(0, 1);
    // 10 * 1 / 127 rounds to 0, and a note-on of velocity 0 means a note-off in MIDI, so the
    // result is held at 1.
    EXPECT_EQ(Played(0, 10), 1) << "a quiet note stays a note-on";
    mixer_.SetVolume(0, 0);
    EXPECT_EQ(Played(0), -1) << "volume 0 silences the track";

    mixer_.SetMuted(9, true);
    EXPECT_EQ(Played(9), -1);
    // Dropping a note-off would leave a note hanging that began before the mute, so the mute must
    // not reach it.
    ScheduledEvent noteOff{0, {0x89, 60, 0}, 3};
    // Controller 7 is the channel's volume; it keeps its value of 90 even though the track is
    // muted.
    ScheduledEvent controller{0, {0xB9, 7, 90}, 3};
    EXPECT_TRUE(mixer_.Filter(noteOff)) << "note-offs always pass";
    EXPECT_TRUE(mixer_.Filter(controller));
    EXPECT_EQ(Bytes(controller), (std::vector<uint8_t>{0xB9, 7, 90}));
}

TEST_F(MixerStateTest, SoloMutesTheOtherTracks)
{
    mixer_.SetSoloed(1, true);
    EXPECT_EQ(Played(0), -1);
    EXPECT_EQ(Played(9), -1);
    EXPECT_GT(Played(1), 0);

    // With the last solo gone the other tracks sound again, without any change to their own mute.
    mixer_.SetSoloed(1, false);
    EXPECT_GT(Played(0), 0);
    // Set directly here, with no track soloed, so this flag alone must be enough to drop the
    // note-on.
    mixer_.SetMutedByOtherSolo(0, true);
    EXPECT_TRUE(mixer_.GetMutedByOtherSolo(0));
    EXPECT_FALSE(mixer_.GetMuted(0)) << "a separate flag";
    EXPECT_EQ(Played(0), -1);
}

TEST_F(MixerStateTest, ValuesAreClampedAndResetKeepsTheClickVolume)
{
    mixer_.SetVolume(0, 200);
    mixer_.SetPan(0, 128);
    mixer_.SetProgram(0, 255);
    mixer_.SetClickVolume(130);
    EXPECT_EQ(mixer_.GetVolume(0), 127);
    EXPECT_EQ(mixer_.GetPan(0), 127);
    EXPECT_EQ(mixer_.GetProgram(0), 127);
    EXPECT_EQ(mixer_.GetClickVolume(), 127);

    // Moves each kind of setting away from its default, so the reset has something to undo; the
    // click volume belongs to no track and must stay at 53.
    mixer_.SetClickVolume(53);
    mixer_.SetMuted(0, true);
    mixer_.SetSoloed(1, true);
    mixer_.SetMutedByOtherSolo(9, true);
    mixer_.ResetToDefaults();
    EXPECT_EQ(mixer_.GetVolume(0), 100);
    EXPECT_EQ(mixer_.GetPan(0), 20);
    EXPECT_EQ(mixer_.GetProgram(0), 5);
    EXPECT_FALSE(mixer_.GetMuted(0));
    EXPECT_FALSE(mixer_.GetSoloed(1));
    EXPECT_FALSE(mixer_.GetMutedByOtherSolo(9));
    EXPECT_EQ(mixer_.GetClickVolume(), 53);

    mixer_.LoadTracks({{2, "Bass"}});
    EXPECT_EQ(mixer_.TrackIds(), (std::vector<uint16_t>{2})) << "a new song replaces the tracks";
    EXPECT_EQ(mixer_.GetClickVolume(), 53);
}

} // namespace
