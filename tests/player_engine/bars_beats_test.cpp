/*
 * Checks how ticks map to beats, click values and displayed tempos, first on the free functions
 * and then through the facade. Sequence turns plain expected structs into the timeline's own type
 * for input, and Beats turns results back so that whole lists compare. The facade tests share the
 * show from ClickShow, so a change to its meter, tempos or click edit shifts the expected ticks in
 * several tests at once.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bar_beat_search.h"
#include "player_core_testing/show_folder_fixture.h"
#include "tempo_display_reduction.h"
#include "vesk_core/events.h"

using vesk::fixtures::FacadeFixture;
using vesk::fixtures::ShowBuilder;

namespace {

struct Beat {
    uint32_t tick;
    std::string label;
    uint32_t beat;
    bool operator==(const Beat&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Beat& b)
{
    return os << b.tick << ":" << b.label << "." << b.beat;
}

// Keeps the input's order and sorts nothing, so beats for a tick search must come by ascending
// tick, as FourFourBars gives them.
TL::TimelineSequence<TL::BarsBeats> Sequence(const std::vector<Beat>& beats)
{
    TL::TimelineSequence<TL::BarsBeats> sequence;
    for (const Beat& b : beats) {
        TL::BarsBeats element;
        element.tick = b.tick;
        element.beat = b.beat;
        element.set_bar_number(b.label);
        sequence.push_back(element);
    }
    return sequence;
}

std::vector<Beat> Beats(const TL::TimelineSequence<TL::BarsBeats>& sequence)
{
    std::vector<Beat> beats;
    for (const TL::BarsBeats& element : sequence)
        beats.push_back({element.tick, element.bar_number(), element.beat});
    return beats;
}

// Bars of four beats of 480 ticks: label n starts at (n - 1) * 1920.
std::vector<Beat> FourFourBars(uint32_t bars, uint32_t offset = 0)
{
    // The offset shifts the ticks but not the labels: with offset 100, beat 3 of bar 2 lies at 100
    // + 1920 + 960 = 2980.
    std::vector<Beat> beats;
    for (uint32_t bar = 1; bar <= bars; ++bar)
        for (uint32_t beat = 1; beat <= 4; ++beat)
            beats.push_back({offset + (bar - 1) * 1920 + (beat - 1) * 480, std::to_string(bar), beat});
    return beats;
}

// Song 1: three bars of 4/4 at 480 ticks a quarter, one click edit of eighth notes over
// beats 2 and 3 of bar 1.
ShowBuilder ClickShow()
{
    ShowBuilder builder("Customer", "Show");
    builder.AddSong("1", "Opening")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Tempo(480, 130)
        .Tempo(960, 140)
        .Tempo(2000, 150)
        .Bars(3)
        .Event(CL::Click(480, 960, "c1", 4));
    return builder;
}

} // namespace

TEST(BarBeatSearch, FindsTheBeatAtOrAroundATick)
{
    const auto beats = Sequence(FourFourBars(2, 100));
    struct Case {
        uint32_t tick;
        bool nearest;
        uint32_t expected;
    };
    // The beats lie at 100, 580, 1060 and so on up to 3460. Tick 820 is 240 away from both 580 and
    // 1060: a nearest search takes the later one, a search without nearest stays at 580. Ticks
    // outside the range clamp to the first or last beat in both modes.
    const std::vector<Case> cases = {
        {1060, true, 1060}, {1060, false, 1060},                                  // exact
        {820, true, 1060},                                                        // halfway: the later beat
        {820, false, 580},                                                        // at or before
        {819, true, 580},   {821, true, 1060},   {0, true, 100}, {0, false, 100}, // before the first beat
        {9000, true, 3460}, {9000, false, 3460},                                  // after the last beat
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBarBeat(beats, c.tick, c.nearest).tick, c.expected)
            << c.tick << " nearest " << c.nearest;
    // An empty sequence has no beat to return and throws, where TicksBeforeNextBeat answers 0.
    EXPECT_THROW(FindBarBeat(TL::TimelineSequence<TL::BarsBeats>(), 0, true), std::out_of_range);
}

TEST(BarBeatSearch, TicksBeforeTheNextBeat)
{
    const auto beats = Sequence(FourFourBars(1));
    // The answer is how far a tick can move and still stay before the next beat, next - tick - 1:
    // from 1000 the next beat is 1440, giving 439. From the last beat on there is no next one and
    // the answer is 0.
    const std::vector<std::pair<uint32_t, uint32_t>> cases = {
        {0, 479}, {479, 0}, {1000, 439}, {1440, 0}, {5000, 0},
    };
    for (const auto& [tick, expected] : cases)
        EXPECT_EQ(TicksBeforeNextBeat(beats, tick), expected) << tick;
    EXPECT_EQ(TicksBeforeNextBeat(TL::TimelineSequence<TL::BarsBeats>(), 0), 0u);
}

TEST(FacadeBarsBeats, AClickEditReBeatsItsRegionAndTheBarCountsOn)
{
    FacadeFixture fixture(ClickShow());
    Interface& facade = fixture.Facade();
    const std::vector<Beat> plain = FourFourBars(3);
    EXPECT_EQ(Beats(facade.GetBarsBeats("1", false)), plain);

    // The beat added at 720 renumbers the old beats 3 and 4 of bar 1 to 4 and 5, while their ticks
    // stay at 960 and 1440. Bar 2 starts again at 1.
    const std::vector<Beat> clicked = {
        {0, "1", 1},    {480, "1", 2},  {720, "1", 3},  {960, "1", 4},  {1440, "1", 5},
        {1920, "2", 1}, {2400, "2", 2}, {2880, "2", 3}, {3360, "2", 4}, {3840, "3", 1},
        {4320, "3", 2}, {4800, "3", 3}, {5280, "3", 4},
    };
    EXPECT_EQ(Beats(facade.GetBarsBeats("1")), clicked);
    EXPECT_EQ(Beats(facade.GetBarsBeats("1", true)), clicked);
}

TEST(FacadeBarsBeats, QueriesOfTheCurrentSongUseTheClickedBeats)
{
    FacadeFixture fixture(ClickShow());
    Interface& facade = fixture.Facade();
    // Tick 600 is halfway between 480 and the added beat at 720, so the later one wins. On the
    // plain beats the nearest would be 480.
    EXPECT_EQ(facade.GetBarBeatByTick(600).tick, 720u);
    EXPECT_EQ(facade.GetBarBeatByTick(600, false, true).tick, 480u);
    EXPECT_EQ(facade.GetBarBeatLeftByTick(700).tick, 480u);
    // The flag chooses the beats: with clicks the next one is 720, so 720 - 600 - 1 = 119; without
    // them it is 960, giving 359. Tick 5500 is past the last beat at 5280.
    EXPECT_EQ(facade.GetAvailableShiftAfterBarBeat(600, true), 119u);
    EXPECT_EQ(facade.GetAvailableShiftAfterBarBeat(600, false), 359u);
    EXPECT_EQ(facade.GetAvailableShiftAfterBarBeat(5500, true), 0u);
    EXPECT_EQ(facade.GetBarString(2000), "2");
}

TEST(FacadeBarsBeats, ClickValueIsTheEditsInsideItAndTheMetersElsewhere)
{
    FacadeFixture fixture(ClickShow());
    Interface& facade = fixture.Facade();
    // The edit includes its start and excludes its end: 480 and 959 read 4, while 960 is back at
    // the meter's 8.
    const std::vector<std::pair<uint32_t, int>> cases = {
        {0, 8}, {479, 8}, {480, 4}, {959, 4}, {960, 8}, {3000, 8},
    };
    for (const auto& [tick, expected] : cases)
        EXPECT_EQ(facade.GetClickValueAt(tick), expected) << tick;
    EXPECT_FALSE(facade.GetClickValues(0, 0).empty());
}

// The last bar has no closing downbeat, so it is never read as a bar.
TEST(FacadeBarsBeats, TimelineKeepsTheFirstAndLastTempoOfEachBar)
{
    FacadeFixture fixture(ClickShow());
    const TL::Timeline timeline = fixture.Facade().GetTimeline();
    std::vector<uint32_t> ticks;
    for (const TL::Tempo& tempo : timeline.GetTempos())
        ticks.push_back(tempo.tick);
    // Bar 1 holds tempos at 0, 480 and 960, so the middle one goes; 2000 is the first of bar 2 and
    // stays.
    EXPECT_EQ(ticks, (std::vector<uint32_t>{0, 960, 2000}));
}

TEST(TempoDisplayReduction, ReducesEachBarToItsFirstAndLastTempo)
{
    struct Case {
        std::string name;
        std::vector<uint32_t> tempos;
        std::vector<uint32_t> kept;
    };
    // A bar's last tempo is kept once a tempo in a later bar follows. In {0, 500, 1000} none does,
    // so 0 alone remains; adding 2000, in bar 2, brings 1000 back and still drops 500.
    const std::vector<Case> cases = {
        {"all in the first bar", {0, 500, 1000}, {0}},
        {"last of a bar kept by a later bar", {0, 500, 1000, 2000}, {0, 1000, 2000}},
        {"one a bar", {0, 2000, 4000}, {0, 2000, 4000}},
        {"bar between skipped", {0, 500, 4000}, {0, 500, 4000}},
        {"second bar's last kept", {0, 2000, 2500, 4000}, {0, 2000, 2500, 4000}},
    };
    for (const Case& c : cases) {
        TL::Timeline timeline;
        timeline.GetBarsBeats() = Sequence(FourFourBars(4));
        for (uint32_t tick : c.tempos)
            timeline.GetTempos().push_back({tick, 500000 + tick});
        ReduceTemposForDisplay(timeline);
        std::vector<uint32_t> kept;
        for (const TL::Tempo& tempo : timeline.GetTempos())
            kept.push_back(tempo.tick);
        EXPECT_EQ(kept, c.kept) << c.name;
    }

    // Without beats there are no bars to reduce by, so both tempos stay.
    TL::Timeline noBars;
    noBars.GetTempos().push_back({0, 500000});
    noBars.GetTempos().push_back({10, 400000});
    ReduceTemposForDisplay(noBars);
    EXPECT_EQ(noBars.GetTempos().size(), 2u);
}
