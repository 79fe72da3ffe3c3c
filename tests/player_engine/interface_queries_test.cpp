/*
 * Asks the facade about shows with known songs, pages and edits and checks the answers, their
 * order and the error messages. In EditedShow song 1 is active, so panel events and markers come
 * from it, while page lookup and tempo warnings cover both songs. TwoSongShow serves where
 * nothing, or one added edit, should be reported. Markers are pointers into the song log but panel
 * events are owned copies, and the tests hold the facade to that difference.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player_core_testing/show_folder_fixture.h"
#include "vesk_core/caesura_targets.h"
#include "vesk_core/events.h"

using vesk::fixtures::FacadeFixture;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TwoSongShow;

namespace {

ShowBuilder EditedShow()
{
    // Several tests rest on clashes in this data: Verse is added ahead of Intro, a cut and a vamp
    // share tick 960, and page 2 occurs in both songs.
    ShowBuilder builder("Customer", "Show");
    builder.AddSong("1", "Opening")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(4)
        .Audio(10, 7000)
        .Page(0, 1)
        .Page(3840, 2)
        .Event(CL::Marker(1920, "Verse", "m2"))
        .Event(CL::Marker(0, "Intro", "m1"))
        .Event(CL::Cut(960, 1920, "c1", 0))
        .Event(CL::Vamp(960, 1440, "v1", 2))
        .Event(CL::Caesura(480, "k1", 0))
        .Event(CL::Caesura(240, "k2", CL::GetCaesuraIgnoredVersionTarget()))
        .Event(CL::Click(0, 960, "cl1", 4))
        .Event(CL::TempoScale(2000, 2400, "t1", 0.25));
    builder.AddSong("2", "Finale")
        .Meter(0, 4, 4)
        .Tempo(0, 100)
        .Bars(4)
        .Page(1920, 2)
        .Event(CL::TempoScale(0, 480, "t2", 3.0))
        .Event(CL::TempoScale(480, 960, "t3", 1.0));
    builder.Network({"Console", "net1"});
    return builder;
}

} // namespace

TEST(ShowQueries, SongsComeFromTheShowData)
{
    FacadeFixture fixture(EditedShow());
    Interface& facade = fixture.Facade();
    EXPECT_EQ(facade.GetSongStartTickIndex("1"), 0u);
    // Four bars of 1920 ticks give 7680. The audio range comes back as set, not fitted to the
    // bars.
    EXPECT_EQ(facade.GetSongLength("1"), 4u * 1920u);
    EXPECT_EQ(facade.GetSongAudioStartTick("1"), 10u);
    EXPECT_EQ(facade.GetSongAudioEndTick("1"), 7000u);
    EXPECT_TRUE(facade.SongExists("2"));
    EXPECT_FALSE(facade.SongExists("3"));
    EXPECT_EQ(facade.GetShowName(), "Show");
    EXPECT_EQ(facade.GetCustomerName(), "Customer");
    ASSERT_NE(facade.GetSongLog(), nullptr);
    EXPECT_EQ(facade.GetSongLog()->GetSongNumber(), "1");
}

TEST(ShowQueries, APageHeldByTwoSongsLeadsToTheLaterOne)
{
    FacadeFixture fixture(EditedShow());
    Interface& facade = fixture.Facade();
    EXPECT_EQ(facade.LookupPage(1), (std::pair<std::string, unsigned>("1", 0)));
    // Page 2 starts at 3840 in song 1 and at 1920 in song 2; the later song decides, not the later
    // tick.
    EXPECT_EQ(facade.LookupPage(2), (std::pair<std::string, unsigned>("2", 1920)));
    try {
        facade.LookupPage(9);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
}

TEST(ShowQueries, PanelEventsAreOwnedCopiesByTickThenCodeWithoutMarkersOrHiddenCaesuras)
{
    FacadeFixture fixture(EditedShow());
    const Interface::PanelEvents events = fixture.Facade().GetChangeLogPanelEvents();
    std::vector<std::pair<uint32_t, int>> listed;
    for (const auto& event : events)
        listed.emplace_back(event->abs_time(), event->code());
    // The two events at 960 are ordered by code: the vamp has the lower one, 64, and comes first
    // though the cut was added before it. Missing are both markers and the caesura at 240, whose
    // target hides it.
    const std::vector<std::pair<uint32_t, int>> expected = {
        {0, 76}, {480, 78}, {960, 64}, {960, 66}, {2000, 68},
    };
    EXPECT_EQ(listed, expected);
    EXPECT_NE(dynamic_cast<const CL::Vamp*>(events[2].get()), nullptr);
    // An address other than that of the log's own vamp shows that the list holds a copy.
    EXPECT_NE(events[2].get(), &fixture.Facade().GetSongLog()->GetVamps()[0]);
}

TEST(ShowQueries, MarkersPointIntoTheLogInTickOrder)
{
    FacadeFixture fixture(EditedShow());
    const std::vector<cmn::VeskEvent*> markers = fixture.Facade().GetMarkers();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->value(), "Intro");
    EXPECT_EQ(markers[1]->value(), "Verse");
    // These are the log's own objects, so the pointers hold only while the log keeps them in
    // place.
    EXPECT_EQ(markers[0], &fixture.Facade().GetSongLog()->GetMarkers()[0]);
}

TEST(ShowQueries, TempoScaleWarningsNameTheClosestPlayableValue)
{
    FacadeFixture fixture(EditedShow());
    // The bounds show in the results: 0.25 is raised to 50% and 3.00 lowered to 200%. The edit of
    // 1.00 in song 2 lies within them and gives no line.
    EXPECT_EQ(fixture.Facade().GetTempoScaleWarnings(),
              "Song 1 contains an out-of-range tempo edit of 0.25\n"
              "This software will play the closest possible value of 50.00%\n"
              "\n"
              "Song 2 contains an out-of-range tempo edit of 3.00\n"
              "This software will play the closest possible value of 200.00%\n"
              "\n");
}

TEST(ShowQueries, ReviewTextsAreEmptyForAShowWithoutFindings)
{
    FacadeFixture plain(TwoSongShow());
    EXPECT_EQ(plain.Facade().GetTempoScaleWarnings(), "");
    EXPECT_EQ(plain.Facade().GetModifiedClickEditLog(), "");
    EXPECT_EQ(plain.Facade().GetInvertedLoopEventCount(), 0u);
}

TEST(ShowQueries, AttaccaIsStoredAndReachesTheFlowControl)
{
    FacadeFixture fixture(EditedShow());
    Interface& facade = fixture.Facade();
    EXPECT_EQ(facade.GetAttacca("2"), 0);
    facade.SetAttacca("2", 2);
    EXPECT_EQ(facade.GetAttacca("2"), 2);
    // A value of 2 must make song 2 count as a skip. The value 1 below is set on song 1, since
    // that query looks at the current song.
    EXPECT_FALSE(fixture.PlayerDouble().Flow().SongIsNotSkip("2"));
    facade.SetAttacca("1", 1);
    EXPECT_TRUE(fixture.PlayerDouble().CurrentSongIsAttacca());
}

TEST(ShowQueries, NetworksAndOutputPaths)
{
    FacadeFixture fixture(EditedShow());
    Interface& facade = fixture.Facade();
    // Networks are looked up by their ID, here net1, not by the name Console.
    ASSERT_EQ(facade.GetNetworks().size(), 1u);
    EXPECT_EQ(facade.GetNetwork("net1").Name, "Console");
    try {
        facade.GetNetwork("net9");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No such network ID");
    }

    const CL::OutputPath path("p1", "Main", "dev-1");
    facade.onAddOutputhPath(path);
    EXPECT_EQ(facade.GetOutputPathMap().at("p1"), path);
    facade.onRemoveOutputhPath(path);
    EXPECT_EQ(facade.GetOutputPathMap().count("p1"), 0u);
}

TEST(ShowQueries, ModifiedClickEditsAreListedWithBarsAndReasons)
{
    ShowBuilder builder = TwoSongShow();
    // Value 0 is what gets the edit listed. The text gives bars in place of ticks: 480 falls in
    // bar 1 and 2400 in bar 2.
    builder.Song("2").Event(CL::Click(480, 2400, "bad", 0));
    FacadeFixture fixture(builder);
    EXPECT_EQ(fixture.Facade().GetModifiedClickEditLog(),
              "The following Click edits were modified or deleted to conform to current requirements:\n"
              "SongNumber: 2:\n"
              "  Click(start=1, end=2, value=0), Reason: Click value 0 is not allowed here.\n"
              "\n");
}
