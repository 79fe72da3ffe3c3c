/*
 * Plans the timeline items of a small song and checks where each one goes, what it says and how
 * wide it is, then checks the region colours and the thinning of crowded labels. The fixture
 * supplies two sources that the plan merges: a song log with the edits, and a timeline with the
 * keys, tempos and meters. Items from the log point back to their event, while items from the
 * timeline have none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timeline/label_thinning.h"
#include "timeline/region_kind.h"
#include "timeline/timeline_item_plan.h"
#include "vesk_core/events.h"
#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"

namespace vesk::qt {
namespace {

using Shape = TimelineItemShape;
using Lane = TimelineLane;
using List = TimelineItemList;

// One edit of every kind, two keys, two tempos and two meters.
class TimelineItemPlanTest : public ::testing::Test {
protected:
    TimelineItemPlanTest()
    {
        // The edits are added in exactly the reverse of the order the plan must give them, so a
        // plan that merely followed the order of adding would fail.
        songLog_.AddEvent(CL::Osc(100, "o1", CL::OscProperties{}));
        songLog_.AddEvent(CL::TempoScale(0, 480, "t1", 0.95));
        songLog_.AddEvent(CL::Click(960, 1920, "k1", 8));
        songLog_.AddEvent(CL::Transpose(0, 960, "x1", -2));
        songLog_.AddEvent(CL::Marker(1920, "Verse", "m1"));
        songLog_.AddEvent(CL::Caesura(1000, "c1"));
        songLog_.AddEvent(CL::Repeat(1920, 2400, "r1", 2));
        songLog_.AddEvent(CL::Cut(960, 1930, "u1", 0));
        songLog_.AddEvent(CL::Vamp(480, 960, "v1", 0));
        songLog_.AddEvent(CL::Fermata(0, 480, "f1", 0));
        timeline_.GetKeys().push_back(TL::Key{0, 0, 3});
        // The signature is stored unsigned, so two flats go in as 65534 and must be read back as
        // -2 for the label to come out as Gm.
        timeline_.GetKeys().push_back(TL::Key{1920, 1, static_cast<uint16_t>(-2)});
        timeline_.GetTempos().push_back(TL::Tempo{0, 500000});
        timeline_.GetTempos().push_back(TL::Tempo{1930, 400000});
        timeline_.GetMeters().push_back(TL::Meter{0, 4, 4, 24, 8});
        timeline_.GetMeters().push_back(TL::Meter{1920, 6, 8, 12, 8});
    }

    CL::SongLog songLog_{"1"};
    TL::Timeline timeline_;
};

struct Expected {
    Shape shape;
    Lane lane;
    List list;
    RegionKind kind;
    std::string label;
    unsigned position;
    unsigned width;
    int code; // 0 for no event
};

TEST_F(TimelineItemPlanTest, EveryEditAndChangeGoesToItsLaneInBuildOrder)
{
    // Positions and widths are ticks divided by 25 and rounded down. A width comes from the length
    // in ticks, not from the two rounded ends: the cut from 960 to 1930 is 970 / 25 = 38 wide,
    // although its ends fall on units 38 and 77. Tempos are stored in microseconds per quarter, so
    // 500000 reads 60000000 / 500000 = 120.00.
    const std::vector<Expected> expected{
        {Shape::Region, Lane::Edits, List::Regions, RegionKind::Skip, "", 0, 19, 77},
        {Shape::Region, Lane::Edits, List::Regions, RegionKind::Vamp, "", 19, 19, 64},
        {Shape::Region, Lane::Edits, List::Regions, RegionKind::Cut, "", 38, 38, 66},
        {Shape::Region, Lane::Edits, List::Regions, RegionKind::Repeat, "", 76, 19, 65},
        {Shape::Caesura, Lane::Edits, List::Caesuras, RegionKind::Cut, "", 40, 0, 78},
        {Shape::Marker, Lane::Markers, List::Markers, RegionKind::Cut, " Verse", 76, 0, 69},
        {Shape::Marker, Lane::Key, List::Keys, RegionKind::Cut, " A", 0, 0, 0},
        {Shape::Marker, Lane::Key, List::Keys, RegionKind::Cut, " Gm", 76, 0, 0},
        {Shape::Region, Lane::Key, List::Regions, RegionKind::Transposition, "", 0, 38, 67},
        {Shape::Marker, Lane::Tempo, List::Tempos, RegionKind::Cut, " 120.00", 0, 0, 0},
        {Shape::Marker, Lane::Tempo, List::Tempos, RegionKind::Cut, " 150.00", 77, 0, 0},
        {Shape::Marker, Lane::Meter, List::Meters, RegionKind::Cut, " 4/4", 0, 0, 0},
        {Shape::Marker, Lane::Meter, List::Meters, RegionKind::Cut, " 6/8", 76, 0, 0},
        {Shape::Region, Lane::Meter, List::Regions, RegionKind::ClickChange, "", 38, 38, 76},
        {Shape::Region, Lane::Tempo, List::Regions, RegionKind::TempoScale, "", 0, 19, 68},
        {Shape::Glyph, Lane::Effects, List::OscCues, RegionKind::Cut, "", 4, 0, 83},
    };

    const std::vector<TimelineItemSpec> plan = PlanTimelineItems(songLog_, timeline_, true);

    // A plan of another size must end the test here, as the loop indexes both lists by the same
    // number.
    ASSERT_EQ(plan.size(), expected.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        const TimelineItemSpec& item = plan[i];
        const Expected& want = expected[i];
        EXPECT_EQ(item.shape, want.shape);
        EXPECT_EQ(item.lane, want.lane);
        EXPECT_EQ(item.list, want.list);
        EXPECT_EQ(item.label, want.label);
        EXPECT_EQ(item.position, want.position);
        EXPECT_EQ(item.width, want.width);
        // Only regions have a meaningful kind; the Cut in the other rows of the table is a filler
        // that is not compared.
        if (want.shape == Shape::Region)
            EXPECT_EQ(item.regionKind, want.kind);
        EXPECT_EQ(item.event ? int(item.event->code()) : 0, want.code);
        // Edits are editable while editing is enabled; keys, tempos and meters never.
        EXPECT_EQ(item.editable, want.code != 0);
    }
}

TEST_F(TimelineItemPlanTest, WithEditingDisabledNothingIsEditableAndEventsPointIntoTheLog)
{
    const std::vector<TimelineItemSpec> plan = PlanTimelineItems(songLog_, timeline_, false);

    for (const TimelineItemSpec& item : plan)
        EXPECT_FALSE(item.editable);
    // Compares addresses, not contents: the plan refers to the log's own events, so the log must
    // outlive the plan and keep its events in place.
    EXPECT_EQ(plan.front().event, &songLog_.GetFermatas()[0]);
    EXPECT_EQ(plan.back().event, &songLog_.GetOscs()[0]);
}

TEST(TimelineItemPlanEmptyTest, ASongWithoutChangesBuildsEmptyLanes)
{
    // Both temporaries live until the end of the full expression, so they still exist when the
    // plan is asked whether it is empty.
    EXPECT_TRUE(PlanTimelineItems(CL::SongLog("1"), TL::Timeline(), true).empty());
}

TEST(RegionColorTest, EachKindHasItsColourAndAnyOtherNumberIsGrey)
{
    // Kinds are passed as plain numbers, so values on both sides of the known range, -1 and 7, are
    // tried as well.
    const std::vector<std::pair<int, QString>> colors{
        {0, "#DC143C"}, {1, "#6e3493"}, {2, "#DAA520"}, {3, "#00BFFF"},  {4, "#0d6d97"},
        {5, "#FFFF00"}, {6, "#3da893"}, {7, "#cccccc"}, {-1, "#cccccc"},
    };
    for (const auto& [kind, color] : colors)
        EXPECT_EQ(RegionColor(kind), color) << kind;
}

TEST(LabelThinningTest, ALabelShowsWhenItEndsTenPixelsBeforeTheNextAndTheLastKeepsItsState)
{
    struct Case {
        const char* name;
        std::vector<LabelExtent> labels;
        std::vector<std::optional<bool>> visible;
    };
    // The gap runs from a label's end to the next one's start and must exceed ten: 50 - 40 = 10
    // hides the label, 51 - 40 = 11 shows it. The last label has no next one to measure against,
    // so its result is nullopt, not true or false.
    const std::vector<Case> cases{
        {"empty lane", {}, {}},
        {"one label keeps its state", {{0, 40}}, {std::nullopt}},
        {"room to spare", {{0, 40}, {60, 100}}, {true, std::nullopt}},
        {"exactly ten pixels is too close", {{0, 40}, {50, 90}}, {false, std::nullopt}},
        {"eleven pixels is enough", {{0, 40}, {51, 90}}, {true, std::nullopt}},
        {"overlapping meters",
         {{0, 40}, {20, 60}, {100, 140}, {145, 180}},
         {false, true, false, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThinLabels(c.labels), c.visible) << c.name;
}

} // namespace
} // namespace vesk::qt
