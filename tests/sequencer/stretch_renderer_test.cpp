/*
 * Checks the stream a StretchRenderer makes of a song's events, its click and the mixer for a
 * range of ticks and a transposition. Rendering ties those parts together for one song, and AsSent
 * turns the result into ticks and bytes. The renderer remembers the notes it has started from one
 * Render to the next, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include "sequencer/stretch_renderer.h"
#include "song_fixtures.h"

namespace {

using sequencer::ClickTrack;
using sequencer::MixerState;
using sequencer::ScheduledEvent;
using sequencer::SongEvents;
using sequencer::StretchRenderer;

struct Sent {
    uint32_t tick;
    std::vector<uint8_t> bytes;
    bool operator==(const Sent&) const = default;
};

// Lets GoogleTest print a mismatch as a tick and its bytes, such as "60: 137 76 0".
std::ostream& operator<<(std::ostream& os, const Sent& sent)
{
    os << sent.tick << ":";
    for (uint8_t byte : sent.bytes)
        os << " " << int(byte);
    return os;
}

std::vector<Sent> AsSent(const std::vector<ScheduledEvent>& events)
{
    std::vector<Sent> out;
    for (const ScheduledEvent& event : events)
        out.push_back({event.tick, sequencer::testing::Bytes(event)});
    return out;
}

// Everything one song needs to render.
struct Rendering {
    explicit Rendering(const vesk_midi::SongData& song)
        : events(song)
        , click(song, noEdits)
        , renderer(events, click, mixer)
    {
        mixer.LoadTracks(song.GetTracks());
    }

    // Members are built in this order: click needs noEdits, and renderer is handed events, click
    // and mixer, so it has to stay last.
    CL::EventSequence<CL::Click> noEdits;
    SongEvents events;
    ClickTrack click;
    MixerState mixer;
    StretchRenderer renderer;
};

// A piano note on channel 0 and a drum note on channel 9, which the click shares.
TEST(StretchRendererTest, MergesClickWithTheSongUnmutedAndUntransposed)
{
    vesk::fixtures::ShowBuilder builder("Theatre", "Show");
    builder.AddSong("1", "Song").Meter(0, 4, 4).Note(0, 0, 60, 100, 240).Note(9, 480, 38, 100, 100).Bars(1);
    const sequencer::testing::BuiltShow show(builder);
    Rendering r(show.Song("1"));
    r.mixer.SetMuted(9, true);
    r.mixer.SetVolume(0, 127);
    r.mixer.SetClickVolume(90);

    // The piano's 60 becomes 62, while channel 9 is not transposed. Its mute drops the drum's
    // note-on at 480 but lets the note-off at 580 through, and leaves alone the click's notes 76
    // and 77, which play at the click volume of 90.
    EXPECT_EQ(AsSent(r.renderer.Render(0, 960, 2)), (std::vector<Sent>{
                                                        {0, {0x90, 62, 100}},
                                                        {0, {0x99, 76, 90}},
                                                        {60, {0x89, 76, 0}},
                                                        {240, {0x80, 62, 64}},
                                                        {480, {0x99, 77, 90}},
                                                        {540, {0x89, 77, 0}},
                                                        {580, {0x89, 38, 64}},
                                                    }));
}

TEST(StretchRendererTest, TranspositionKeepsNotesInRangeAndEndsTheNoteItStarted)
{
    using sequencer::testing::RawEvent;
    const vesk_midi::SongData song = sequencer::testing::SongFromTracks({
        {{0, {0x90, 120, 100}}, {0, {0x90, 60, 100}}, {100, {0x80, 120, 0}}, {200, {0x80, 60, 0}}},
        {{0, {0x91, 5, 100}},
         {60, {0xA1, 5, 30}},
         {100, {0x91, 5, 0}},
         {150, {0x91, 3, 100}},
         {180, {0x81, 3, 0}}},
    });
    Rendering r(song);

    // 120 + 10 = 130 is above 127, so that note is dropped, not moved to another octave; 60 and 5
    // start as 70 and 15.
    EXPECT_EQ(AsSent(r.renderer.Render(0, 50, 10)), (std::vector<Sent>{
                                                        {0, {0x90, 70, 100}}, // 130 would be out of range
                                                        {0, {0x91, 15, 100}},
                                                    }));
    // The transposition has changed while notes sound, yet pressure and endings still go to 70 and
    // 15, the pitches that were started. The note-off for 120 is dropped because its note never
    // began. Only the note at 150 uses the new value: 3 - 7 = -4.
    EXPECT_EQ(
        AsSent(r.renderer.Render(50, 300, -7)),
        (std::vector<Sent>{
            {60, {0xA1, 15, 30}}, {100, {0x91, 15, 0}}, {200, {0x80, 70, 0}}, // -4 dropped with its note-off
        }));

    // Rendered just to start notes 120, 60 and 5, which Reset then forgets. Their later messages
    // vanish, while note 3 starts after the reset and so keeps its note-off.
    r.renderer.Render(0, 50, 0);
    r.renderer.Reset();
    EXPECT_EQ(AsSent(r.renderer.Render(50, 300, 0)), (std::vector<Sent>{
                                                         {150, {0x91, 3, 100}},
                                                         {180, {0x81, 3, 0}},
                                                     }))
        << "no note-offs or pressure for notes forgotten after silencing";
}

} // namespace
