/*
 * Checks what HowToPlay tells about the current place in a song: bar, meter, key, tempo, marker,
 * page and the user's tempo scale and transposition. The fixture builds a small song and hands it
 * over with SetSongData; tests then move the position and read the values. The Get calls give the
 * current value, while the Update calls say whether it changed since they were last asked and so
 * use up the answer. Their number and order therefore matter in each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"
#include "vesk_midi/how_to_play.h"
#include "vesk_midi/user_controls.h"

namespace {

constexpr uint32_t kBar = 1920; // one 4/4 bar at 480 ticks a quarter

TL::BarsBeats Beat(uint32_t tick, const std::string& label, uint32_t beat)
{
    TL::BarsBeats entry;
    entry.tick = tick;
    entry.set_bar_number(label);
    entry.beat = beat;
    return entry;
}

// Four bars of 4/4 (the third labelled "12A"), 6/8 from bar 3; C major, then C minor from bar 2;
// 120 bpm, then 100 bpm from bar 2; page 1 from beat 3, page 2 from bar 3; markers at bars 2 and 3.
class HowToPlayTest : public ::testing::Test {
protected:
    HowToPlayTest()
    {
        timeline_.start_tick = 0;
        timeline_.length = 4 * kBar;
        timeline_.title = "Overture";
        for (uint32_t bar = 0; bar < 4; ++bar) {
            // Sixteen entries, one for each beat, 480 ticks apart. The label of the third bar is
            // text, so bar labels cannot be treated as numbers.
            for (uint32_t beat = 0; beat < 4; ++beat)
                timeline_.GetBarsBeats().push_back(
                    Beat(bar * kBar + beat * 480, bar == 2 ? "12A" : std::to_string(bar + 1), beat + 1));
        }
        // The third value is MIDI clocks per click, 24 to a quarter, and the last the 32nds in a
        // quarter: 24 gives 8 notated 32nds per click, 36 gives 12.
        timeline_.GetMeters().push_back({0, 4, 4, 24, 8});
        timeline_.GetMeters().push_back({2 * kBar, 6, 8, 36, 8});
        timeline_.GetKeys().push_back({0, 0, 0});
        // Minor with three flats. The -3 is stored in an unsigned field as 65533 and must be read
        // back as signed to give C minor.
        timeline_.GetKeys().push_back({kBar, 1, static_cast<uint16_t>(-3)});
        // Microseconds per quarter: 60,000,000 / 500,000 is 120 bpm, and 600,000 gives 100 bpm.
        timeline_.GetTempos().push_back({0, 500000});
        timeline_.GetTempos().push_back({kBar, 600000});
        timeline_.GetPageNums().push_back({960, 1});
        timeline_.GetPageNums().push_back({2 * kBar, 2});
        log_.AddEvent(CL::Marker(kBar, "Verse", "m1"));
        log_.AddEvent(CL::Marker(2 * kBar, "Chorus", "m2"));
        howToPlay_.SetSongData(log_, timeline_, 480);
    }

    // The values shown at one position, with a defaulted comparison so that a whole row can be
    // checked at once.
    struct State {
        std::string bar, meter;
        int click;
        std::string key, tempo, marker;
        int page;
        bool operator==(const State&) const = default;
    };

    State Read() const
    {
        return {howToPlay_.GetBarString(),         howToPlay_.GetMeterString(),
                howToPlay_.GetNotated32PerClick(), howToPlay_.GetKeyString(),
                howToPlay_.GetTempoString(),       howToPlay_.GetMarkerString(),
                howToPlay_.GetPageNumberValue()};
    }

    // Which items the Update… operations report as changed, in the order of State.
    std::string Updates()
    {
        // Each operation is called once and in its own statement, which fixes the order of the
        // letters. A second call of Updates at the same position gives only dashes.
        std::string changed;
        changed += howToPlay_.UpdateBar() ? 'B' : '-';
        changed += howToPlay_.UpdateMeter() ? 'M' : '-';
        changed += howToPlay_.UpdateClick() ? 'C' : '-';
        changed += howToPlay_.UpdateKey() ? 'K' : '-';
        changed += howToPlay_.UpdateTempo() ? 'T' : '-';
        changed += howToPlay_.UpdateMarker() ? 'R' : '-';
        changed += howToPlay_.UpdatePageNumber() ? 'P' : '-';
        return changed;
    }

    TL::Timeline timeline_;
    CL::SongLog log_{"1"};
    UserControls controls_;
    // Declared after controls_, which it is given when constructed.
    HowToPlay howToPlay_{controls_};
};

TEST_F(HowToPlayTest, AdvancingReportsWhatChangedAndGivesTheCurrentValues)
{
    // Steps build on each other: updates lists what differs from the row before, not from the
    // start of the song.
    struct Step {
        uint32_t tick;
        State state;
        const char* updates;
    };
    // Page 1 starts at tick 960 but is already given at tick 0, whereas the marker stays empty
    // until the first one is reached. A tick beyond the end stays on the last beat, "000404".
    const Step steps[] = {
        {0, {"000101", "4/4", 8, "C", "120", "", 1}, "BMCKT-P"}, // first call: all but the absent marker
        {0, {"000101", "4/4", 8, "C", "120", "", 1}, "-------"},
        {479, {"000101", "4/4", 8, "C", "120", "", 1}, "-------"},
        {960, {"000103", "4/4", 8, "C", "120", "", 1}, "B------"},
        {kBar, {"000201", "4/4", 8, "Cm", "100", "Verse", 1}, "B--KTR-"},
        {2 * kBar + 480, {"012A02", "6/8", 12, "Cm", "100", "Chorus", 2}, "BMC--RP"},
        {4 * kBar + 5000, {"000404", "6/8", 12, "Cm", "100", "Chorus", 2}, "B------"},
        {960, {"000103", "4/4", 8, "C", "120", "", 1}, "BMCKT-P"}, // back before the first marker
    };
    for (const Step& step : steps) {
        howToPlay_.AdvanceToTickIndex(step.tick);
        EXPECT_EQ(Updates(), step.updates) << "at " << step.tick;
        EXPECT_EQ(Read(), step.state) << "at " << step.tick;
    }
    EXPECT_TRUE(howToPlay_.UpdateSongTitle());
    // The title was reported by the call before, so it is not new any more.
    EXPECT_FALSE(howToPlay_.UpdateSongTitle());
    EXPECT_EQ(howToPlay_.GetSongTitle(), "Overture");
}

TEST_F(HowToPlayTest, BarTextKeepsFourPlacesForTheBarAndTwoForTheBeat)
{
    // Short labels are filled with zeros on the left and long ones keep their last four
    // characters: "123456" on beat 2 becomes "3456" and "02".
    const std::pair<TL::BarsBeats, const char*> table[] = {
        {Beat(0, "1", 1), "000101"},
        {Beat(0, "12A", 3), "012A03"},
        {Beat(0, "123456", 2), "345602"},
        {Beat(0, "9999", 12), "999912"},
    };
    for (const auto& [entry, text] : table) {
        TL::Timeline timeline;
        timeline.GetBarsBeats().push_back(entry);
        howToPlay_.SetSongData(log_, timeline, 480);
        // The first beat is current right after loading, without a call to AdvanceToTickIndex.
        EXPECT_EQ(howToPlay_.GetBarString(), text);
    }
}

TEST_F(HowToPlayTest, UserControlsShowInTempoAndTransposition)
{
    // Both count as changed once before anything is set, so a display gets its first values.
    EXPECT_TRUE(howToPlay_.UpdateTempoScale());
    EXPECT_TRUE(howToPlay_.UpdateTransposition());
    EXPECT_FALSE(howToPlay_.UpdateTempoScale());
    EXPECT_FALSE(howToPlay_.UpdateTransposition());
    EXPECT_EQ(howToPlay_.GetTempoScaleString(), "100%");

    controls_.SetTempoScale(1.1);
    controls_.SetTransposition(-2);
    EXPECT_TRUE(howToPlay_.UpdateTempoScale());
    EXPECT_TRUE(howToPlay_.UpdateTransposition());
    EXPECT_EQ(howToPlay_.GetTempoScaleString(), "110%");
    EXPECT_EQ(howToPlay_.GetTranspositionValue(), -2);
    EXPECT_EQ(howToPlay_.GetTempoString(), "120") << "the song's own tempo";
    // The scale goes into the numeric tempo but not into the text: 120 * 1.1 is 132.
    EXPECT_DOUBLE_EQ(howToPlay_.GetTempoDouble(), 132.0);
    EXPECT_EQ(howToPlay_.GetTempoInteger(), 132);

    controls_.SetTempoScale(1.1); // the same value again
    EXPECT_FALSE(howToPlay_.UpdateTempoScale());
}

TEST_F(HowToPlayTest, MarkerAndTitleAreAskedForAfterLoadAndSeekOnly)
{
    EXPECT_TRUE(howToPlay_.GetSendMarkerAndSongTitle());
    // Asking clears the request. Playing on to a new marker does not raise it again, but a seek
    // does.
    EXPECT_FALSE(howToPlay_.GetSendMarkerAndSongTitle());
    howToPlay_.AdvanceToTickIndex(kBar);
    EXPECT_FALSE(howToPlay_.GetSendMarkerAndSongTitle());
    howToPlay_.SeekToTickIndex(2 * kBar);
    EXPECT_TRUE(howToPlay_.GetSendMarkerAndSongTitle());

    EXPECT_TRUE(howToPlay_.UpdateMarker());
    EXPECT_EQ(howToPlay_.GetMarkerTickIndex(), 2 * kBar);
    EXPECT_FALSE(howToPlay_.UpdateMarker());
    // False marks the marker as not yet reported, so it is given once more; true marks it as
    // reported.
    howToPlay_.SetMarkerUpdated(false);
    EXPECT_TRUE(howToPlay_.UpdateMarker()) << "the current marker again";
    howToPlay_.SetMarkerUpdated(true);
    EXPECT_FALSE(howToPlay_.UpdateMarker());

    howToPlay_.SeekToTickIndex(0);
    howToPlay_.SetMarkerUpdated(false);
    EXPECT_FALSE(howToPlay_.UpdateMarker()) << "no marker before the first";
    EXPECT_EQ(howToPlay_.GetMarkerTickIndex(), 0u);
}

TEST_F(HowToPlayTest, KeepsItsOwnCopyOfTheSongData)
{
    howToPlay_.AdvanceToTickIndex(kBar);
    // The originals are changed after loading. The texts below must still come from the data as it
    // was at SetSongData.
    log_.ReplaceEvent(CL::Marker::evt_code, 0, CL::Marker(kBar, "Renamed", "m1"));
    timeline_.title = "Changed";
    timeline_.GetBarsBeats().elements().clear();
    EXPECT_EQ(howToPlay_.GetMarkerString(), "Verse");
    EXPECT_EQ(howToPlay_.GetSongTitle(), "Overture");
    EXPECT_EQ(howToPlay_.GetBarString(), "000201");
}

TEST_F(HowToPlayTest, MeasureStepsStopAtTheSongEnds)
{
    // The next bar is strictly later than the tick: from the start of a bar it is the following
    // one, not the same.
    const std::pair<uint32_t, uint32_t> next[] = {
        {0, kBar}, {1, kBar}, {kBar - 1, kBar}, {kBar, 2 * kBar}, {2 * kBar + 100, 3 * kBar}};
    for (const auto& [tick, measure] : next)
        EXPECT_EQ(howToPlay_.GetNextMeasureTickIndex(tick), measure) << tick;
    // The previous bar is strictly earlier, so one tick into a bar leads back to its own start.
    // From beyond the end it is the last bar.
    const std::pair<uint32_t, uint32_t> previous[] = {
        {1, 0}, {kBar, 0}, {kBar + 1, kBar}, {5 * kBar, 3 * kBar}};
    for (const auto& [tick, measure] : previous)
        EXPECT_EQ(howToPlay_.GetPreviousMeasureTickIndex(tick), measure) << tick;

    EXPECT_THROW(howToPlay_.GetNextMeasureTickIndex(3 * kBar), HowToPlay::SongEnd);
    EXPECT_THROW(howToPlay_.GetPreviousMeasureTickIndex(0), HowToPlay::SongBegin);
    // SongEnd can also be caught as std::runtime_error.
    EXPECT_THROW(howToPlay_.GetNextMeasureTickIndex(3 * kBar), std::runtime_error);
}

TEST_F(HowToPlayTest, ClockRoundingAndBeatsLeft)
{
    // A clock is 480 / 24 = 20 ticks, so 1239 falls to 61 * 20 = 1220, and 1240 is already on a
    // clock.
    EXPECT_EQ(howToPlay_.RoundDownToNearestClock(1239), 1220u);
    EXPECT_EQ(howToPlay_.RoundDownToNearestClock(1240), 1240u);
    // Beats after the current one: 16 in the song less the first. On beat 2 of the last bar two
    // are left.
    EXPECT_EQ(howToPlay_.GetClicksToSongEnd(), 15u);
    howToPlay_.AdvanceToTickIndex(3 * kBar + 480);
    EXPECT_EQ(howToPlay_.GetClicksToSongEnd(), 2u);

    howToPlay_.SetSongData(log_, timeline_, 0);
    EXPECT_EQ(howToPlay_.RoundDownToNearestClock(1239), 1239u) << "no resolution: ticks stay";
}

TEST_F(HowToPlayTest, SongWithoutTimelineGivesNeutralTexts)
{
    howToPlay_.SetSongData(CL::SongLog("2"), TL::Timeline(), 480);
    // Without any tempo entry the tempo is still 120; the other texts are empty and the numbers 0.
    const State neutral{"", "", 0, "", "120", "", 0};
    EXPECT_EQ(Read(), neutral);
    EXPECT_THROW(howToPlay_.GetNextMeasureTickIndex(0), HowToPlay::SongEnd);
    EXPECT_THROW(howToPlay_.GetPreviousMeasureTickIndex(100), HowToPlay::SongBegin);
    EXPECT_EQ(howToPlay_.GetClicksToSongEnd(), 0u);
}

} // namespace
