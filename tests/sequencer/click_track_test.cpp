/*
 * Checks where a ClickTrack puts its beats and what notes it gives for them. The fixture builds
 * one small song with a change of meter; each test makes a ClickTrack from that song and a list of
 * click edits, then asks it for ranges of ticks. BeatsOf reduces the events to ticks and accents
 * for the tests of placement, while the last test looks at the raw bytes.
 */
#include <gtest/gtest.h>

#include "sequencer/click_track.h"
#include "song_fixtures.h"

namespace {

using sequencer::ClickTrack;
using sequencer::ScheduledEvent;
using sequencer::testing::Bytes;
using Messages = std::vector<std::vector<uint8_t>>;
using Beats = std::vector<std::pair<uint32_t, bool>>;

// 480 ticks a quarter: two bars of 4/4, then two of 3/4 from tick 3840; the song ends at 6720.
// The click plays on channel 3, accent note 70, beat note 71.
class ClickTrackTest : public ::testing::Test {
protected:
    ClickTrackTest()
        : show_(Builder())
    {
    }

    static vesk::fixtures::ShowBuilder Builder()
    {
        vesk::fixtures::ShowBuilder builder("Theatre", "Show");
        builder.AddSong("1", "Song").Meter(0, 4, 4).Meter(3840, 3, 4).Click({3, 70, 71}).Bars(4);
        return builder;
    }

    // Each note-on's tick and whether it plays the accent note.
    static Beats BeatsOf(const ClickTrack& click)
    {
        std::vector<ScheduledEvent> events;
        // Ends far beyond the song's last tick, 6720, so no beat is cut off.
        click.Range(0, 100000, 127, events);
        Beats beats;
        for (const ScheduledEvent& event : events) {
            if (event.IsNoteOn())
                beats.emplace_back(event.tick, event.bytes[1] == 70);
        }
        return beats;
    }

    const vesk_midi::SongData& Song() const { return show_.Song("1"); }

    // Owns the data behind the reference that Song() hands out.
    sequencer::testing::BuiltShow show_;
    CL::EventSequence<CL::Click> noEdits_;
};

TEST_F(ClickTrackTest, AccentsFallOnEachBarThroughAMeterChange)
{
    const ClickTrack click(Song(), noEdits_);
    // A bar of 4/4 lasts 4 * 480 = 1920 ticks and one of 3/4 lasts 1440, so the accents fall on 0,
    // 1920, 3840 and 3840 + 1440 = 5280. The song's end, 6720, gets no beat.
    EXPECT_EQ(BeatsOf(click), (Beats{{0, true},
                                     {480, false},
                                     {960, false},
                                     {1440, false},
                                     {1920, true},
                                     {2400, false},
                                     {2880, false},
                                     {3360, false},
                                     {3840, true},
                                     {4320, false},
                                     {4800, false},
                                     {5280, true},
                                     {5760, false},
                                     {6240, false}}));
}

TEST_F(ClickTrackTest, AClickEditChangesTheBeatsInsideIt)
{
    CL::EventSequence<CL::Click> edits;
    // A thirty-second is 480 / 8 = 60 ticks, so the clicks come 240 apart, eight of them from 1920
    // up to 3840.
    edits.push_back(CL::Click(1920, 3840, "eighths", 4)); // four thirty-seconds: an eighth
    const ClickTrack click(Song(), edits);

    const Beats beats = BeatsOf(click);
    // Skips the four beats of the first bar and takes nine: the eight eighths and the accent at
    // 3840, where the edit has ended.
    const Beats secondBar(beats.begin() + 4, beats.begin() + 13);
    EXPECT_EQ(secondBar, (Beats{{1920, true},
                                {2160, false},
                                {2400, false},
                                {2640, false},
                                {2880, false},
                                {3120, false},
                                {3360, false},
                                {3600, false},
                                {3840, true}}));
}

TEST_F(ClickTrackTest, RangeGivesShortNotesAtTheGivenVolume)
{
    const ClickTrack click(Song(), noEdits_);
    std::vector<ScheduledEvent> out{{7, {0xF8}, 1}}; // appended to, never cleared
    click.Range(1920, 2400, 100, out);
    // The beat at 2400 is left out because the range excludes its end. What remains after the old
    // event is the accent's note-on and its note-off, whose exact tick is left open between the
    // two beats.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Bytes(out[1]), (std::vector<uint8_t>{0x93, 70, 100}));
    EXPECT_EQ(out[1].tick, 1920u);
    EXPECT_EQ(Bytes(out[2]), (std::vector<uint8_t>{0x83, 70, 0}));
    EXPECT_GT(out[2].tick, 1920u);
    EXPECT_LT(out[2].tick, 2400u);

    out.clear();
    // One tick wide: it holds the beat's note-on but not the note-off, which comes later.
    click.Range(2400, 2401, 200, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(Bytes(out[0]), (std::vector<uint8_t>{0x93, 71, 127})) << "volume clamped";

    out.clear();
    click.Range(0, 6720, 0, out);
    EXPECT_TRUE(out.empty()) << "silent at volume 0";

    // Starts on the last beat and reaches past the song's end, so the two events are that beat's
    // note-on and note-off.
    click.Range(6240, 100000, 90, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_LE(out[1].tick, 6720u) << "the last note ends by the song's end";
}

} // namespace
