/*
 * Builds Standard MIDI Files byte by byte in memory and checks how ReadMidiFile turns them into
 * tracks of events with absolute ticks, or refuses them with a runtime_error. The accepted cases
 * compare event bytes, ticks and end ticks with values worked out by hand. The refused ones are a
 * table of malformed inputs, each paired with a piece of the message it must raise.
 */
#include "vesk_core/midi_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_bytes.h"

using namespace showdata_test;
using testing::ElementsAre;
using testing::HasSubstr;
using vesk_midi::MidiEvent;
using vesk_midi::ReadMidiFile;

namespace {

Bytes Of(const MidiEvent& e)
{
    return Bytes(e.bytes.begin(), e.bytes.end());
}

TEST(MidiFileReader, ReadsFormat0WithRunningStatusMetaAndSysex)
{
    TrackBytes track;
    // The deltas add up to the ticks 0, 0, 10, 15, 20, 20, 20 and, for the end of track, 40.
    track.Tempo(0, 600000)
        .Event(0, {0xC1, 5})
        .Event(10, {0x91, 60, 100})
        .Event(5, {62, 90}) // running status
        .Event(5, {60, 0})  // running status, velocity 0
        .Event(0, {0xF0, 0x03, 0x7E, 0x01, 0xF7})
        .Event(0, {0xB1, 7, 99})
        .End(20);
    const Bytes file = SmfFile(0, 96, {track});

    const auto midi = ReadMidiFile(file);
    EXPECT_EQ(midi.format, 0);
    EXPECT_EQ(midi.ticksPerQuarter, 96);
    ASSERT_EQ(midi.tracks.size(), 1u);
    const auto& ev = midi.tracks[0];
    ASSERT_EQ(ev.size(), 8u);
    // The length byte of a meta or sysex event is left out of its bytes, and running status is
    // written out: the tempo 600000 keeps just FF 51 and 09 27 C0, and 62, 90 comes back as 0x91,
    // 62, 90.
    EXPECT_THAT(Of(ev[0]), ElementsAre(0xFF, 0x51, 0x09, 0x27, 0xC0));
    EXPECT_TRUE(ev[0].IsMeta());
    EXPECT_EQ(ev[0].MetaType(), 0x51);
    EXPECT_THAT(Of(ev[1]), ElementsAre(0xC1, 5));
    EXPECT_EQ(ev[2].tick, 10u);
    EXPECT_THAT(Of(ev[3]), ElementsAre(0x91, 62, 90));
    EXPECT_EQ(ev[3].tick, 15u);
    EXPECT_THAT(Of(ev[4]), ElementsAre(0x91, 60, 0));
    EXPECT_EQ(ev[4].tick, 20u);
    EXPECT_THAT(Of(ev[5]), ElementsAre(0xF0, 0x7E, 0x01, 0xF7));
    EXPECT_FALSE(ev[5].IsChannelMessage());
    EXPECT_THAT(Of(ev[6]), ElementsAre(0xB1, 7, 99));
    EXPECT_EQ(ev[7].MetaType(), 0x2F);
    EXPECT_THAT(midi.trackEndTicks, ElementsAre(40u));
}

TEST(MidiFileReader, ReadsFormat1TracksAndSkipsUnknownChunks)
{
    TrackBytes conductor;
    conductor.TimeSignature(0, 3, 2).End(0);
    TrackBytes piano;
    piano.Name(0, "Piano").Event(0, {0x90, 60, 100}).Event(0x0FFFFFFF, {0x80, 60, 0}); // no end of track
    // Declares 8 bytes instead of 6; the reader has to skip the last two by the declared length,
    // or it would look for the next chunk at 0xAA.
    const Bytes longHeader = Chunk("MThd", {0, 1, 0, 2, 0, 24, 0xAA, 0xBB});
    // The loose four bytes at the end are too short for a chunk header, yet they do no harm
    // because both announced tracks have been read by then. TruncatedChunkHeader below has the
    // same kind of tail with a track still missing and is refused.
    const Bytes file = Concat({longHeader, Chunk("MTrk", conductor.bytes()), Chunk("XFIH", {1, 2, 3}),
                               Chunk("MTrk", piano.bytes()), Bytes{'j', 'u', 'n', 'k'}});

    const auto midi = ReadMidiFile(file);
    EXPECT_EQ(midi.format, 1);
    EXPECT_EQ(midi.ticksPerQuarter, 24);
    ASSERT_EQ(midi.tracks.size(), 2u);
    EXPECT_EQ(midi.tracks[0].size(), 2u);
    ASSERT_EQ(midi.tracks[1].size(), 3u);
    EXPECT_EQ(midi.tracks[1][2].tick, 0x0FFFFFFFu);
    // piano has no end-of-track event, so its end is the tick of its last event.
    EXPECT_THAT(midi.trackEndTicks, ElementsAre(0u, 0x0FFFFFFFu));
}

TEST(MidiFileReader, IgnoresBytesAfterEndOfTrack)
{
    TrackBytes track;
    track.End(4).Event(0, {0x90, 1, 2});
    const auto midi = ReadMidiFile(SmfFile(0, 480, {track}));
    ASSERT_EQ(midi.tracks[0].size(), 1u);
    EXPECT_EQ(midi.trackEndTicks[0], 4u);
}

TEST(MidiFileReader, EventBytesOutliveTheInputAndCopies)
{
    TrackBytes track;
    track.Event(0, {0x90, 60, 100}).End(0);
    vesk_midi::MidiFile copy;
    {
        Bytes file = SmfFile(0, 96, {track});
        const auto midi = ReadMidiFile(file);
        copy = midi;
        // Overwrites the input before it goes away, so events that merely pointed into it would
        // read as zeros.
        file.assign(file.size(), 0);
    }
    EXPECT_THAT(Of(copy.tracks[0][0]), ElementsAre(0x90, 60, 100));
}

struct Refusal {
    const char* name;
    Bytes data;
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

Bytes OneTrack(std::initializer_list<uint8_t> body)
{
    return Concat({Header(0, 1, 96), Chunk("MTrk", body)});
}

Bytes TickOverflow()
{
    TrackBytes track;
    // 16 deltas of 268435455 add up to 4294967280, which still fits 32 bits; the 17th exceeds
    // 4294967295.
    for (int i = 0; i < 17; ++i)
        track.Event(0x0FFFFFFF, {0xFF, 0x01, 0x00});
    return SmfFile(0, 96, {track});
}

class MidiFileRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(MidiFileRefusal, RaisesRuntimeError)
{
    try {
        ReadMidiFile(GetParam().data);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// Each message names the check that should refuse the bytes, so a case must be sound up to its
// fault. ShortHeaderChunk, for example, has 20 bytes in all, more than a full header of 14, so
// that the declared length of 4 is the fault and not a truncated file. In
// RunningStatusCancelledByMeta the bytes 3, 4 would be a valid note but for the meta event before
// them.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MidiFileRefusal,
    testing::Values(
        Refusal{"Empty", {}, "MThd"},
        Refusal{"TruncatedHeader", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0}, "MThd"},
        Refusal{"NotMidi", Concat({Chunk("RIFF", {0, 0, 0, 1, 0, 96})}), "MThd"},
        Refusal{"ShortHeaderChunk", Concat({Chunk("MThd", {0, 0, 0, 1}), Bytes(8, 0)}), "too short"},
        Refusal{"HeaderLengthPastData", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 99, 0, 0, 0, 1, 0, 96},
                "past the end"},
        Refusal{"TrackLengthPastData",
                Concat({Header(0, 1, 96), Bytes{'M', 'T', 'r', 'k', 0, 0, 1, 0, 0, 0xFF}}), "past the end"},
        Refusal{"TruncatedChunkHeader", Concat({Header(0, 1, 96), Bytes{'M', 'T', 'r'}}),
                "truncated chunk header"},
        Refusal{"MissingTrack", Concat({Header(1, 2, 96), Chunk("MTrk", {0, 0xFF, 0x2F, 0})}),
                "missing MTrk"},
        Refusal{"NoTracks", Header(1, 0, 96), "no tracks"},
        Refusal{"Format2", Concat({Header(2, 1, 96), Chunk("MTrk", {})}), "format 2"},
        Refusal{"Format0WithTwoTracks", Concat({Header(0, 2, 96), Chunk("MTrk", {}), Chunk("MTrk", {})}),
                "format 0"},
        Refusal{"SmpteDivision", Concat({Header(0, 1, 0xE728), Chunk("MTrk", {})}), "SMPTE"},
        Refusal{"TicksPerQuarterBelow24", Concat({Header(0, 1, 23), Chunk("MTrk", {})}),
                "below the minimum of 24"},
        Refusal{"FiveByteVlq", OneTrack({0x81, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0}), "more than 4 bytes"},
        Refusal{"TruncatedVlq", OneTrack({0x81}), "truncated delta time"},
        Refusal{"DataByteWithoutStatus", OneTrack({0, 0x40, 0x40}), "without a status byte"},
        Refusal{"RunningStatusCancelledByMeta", OneTrack({0, 0x90, 1, 2, 0, 0xFF, 0x01, 0, 0, 3, 4}),
                "without a status byte"},
        Refusal{"MetaPastChunk", OneTrack({0, 0xFF, 0x01, 5, 'a'}), "meta event of 5 bytes runs past"},
        Refusal{"SysexPastChunk", OneTrack({0, 0xF0, 0x7F, 1}), "system-exclusive event of 127 bytes"},
        Refusal{"SysexLengthTruncated", OneTrack({0, 0xF0}), "truncated system-exclusive length"},
        Refusal{"RealTimeStatus", OneTrack({0, 0xF8}), "0xF8"},
        Refusal{"TruncatedChannelMessage", OneTrack({0, 0x90, 60}), "truncated channel message"},
        Refusal{"StatusInsteadOfData", OneTrack({0, 0x90, 60, 0x90}), "where a data byte"},
        Refusal{"TickBeyond32Bits", TickOverflow(), "32-bit"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

} // namespace
