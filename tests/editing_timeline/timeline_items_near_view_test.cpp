// The timeline of a song far wider than the view: its items exist only near the view, one to a
// pixel column of a lane, and an edit keeps the items it did not touch.

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "controller/edit_controller.h"
#include "lists/marker_info_item.h"
#include "main_window_fixture.h"
#include "show_fixture.h"
#include "timeline/time_bar_names.h"
#include "timeline/time_line_names.h"
#include "timeline/time_region_names.h"
#include "timeline/timeline_controller.h"
#include "timeline/vesk_event_item_names.h"
#include "vesk_core/events.h"

namespace vesk::qt {
namespace {

constexpr uint32_t kBars = 100;
constexpr uint32_t kTicksPerBar = 4 * 480;

// One song of 100 bars of 4/4 with a cut in the first quarter of every bar and a marker "M<bar>"
// in its middle.
fixtures::ShowBuilder WideSong()
{
    fixtures::ShowBuilder show("Lantern Players", "Wide Show");
    auto& song = show.AddSong("1", "Wide Song").Meter(0, 4, 4).Tempo(0, 120).Bars(kBars);
    for (uint32_t bar = 0; bar < kBars; ++bar) {
        song.Event(CL::Cut(bar * kTicksPerBar, bar * kTicksPerBar + 480, "c" + std::to_string(bar), 0));
        song.Event(
            CL::Marker(bar * kTicksPerBar + 960, "M" + std::to_string(bar), "m" + std::to_string(bar)));
    }
    return show;
}

class TimelineItemsNearViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.Open(folder_.Path());
        timeline_ = window_.Item("timeline");
        ASSERT_NE(timeline_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Cuts().empty(); }));
    }

    // The cut regions that show, by their place in timeline units.
    std::vector<QQuickItem*> Cuts() const
    {
        std::vector<QQuickItem*> cuts = RegionItems();
        std::erase_if(cuts, [](QQuickItem* cut) { return !cut->isVisible(); });
        std::sort(cuts.begin(), cuts.end(), [](QQuickItem* a, QQuickItem* b) { return Place(a) < Place(b); });
        return cuts;
    }
    // Every region item of the edits lane, shown or kept hidden for later.
    std::vector<QQuickItem*> RegionItems() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<QQuickItem*> regions;
        auto* lane = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kEditsBar));
        for (QQuickItem* child : lane->childItems()) {
            if (child->property(TimeRegionNames::kBaseWidth).isValid())
                regions.push_back(child);
        }
        return regions;
    }
    // The places of the bar lines that exist, or only of those shown; lines left over are kept
    // hidden, each at a bar's place.
    int BarLines(bool shownOnly = true) const
    {
        auto* region = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kBarsRegion));
        std::set<int> places;
        for (QQuickItem* child : region->childItems()) {
            if ((child->isVisible() || !shownOnly) && child->property("isBar").toBool())
                places.insert(child->property(TimeBarNames::kBasePos).toInt());
        }
        return static_cast<int>(places.size());
    }
    static int Place(const QQuickItem* item)
    {
        return item->property(VeskEventItemNames::kBasePosition).toInt();
    }
    int ViewStart() const { return timeline_->property(TimeLineNames::kViewStart).toInt(); }
    int ViewEnd() const { return timeline_->property(TimeLineNames::kViewEnd).toInt(); }
    void ScrollTo(int unit) { QMetaObject::invokeMethod(timeline_, "setViewStart", Q_ARG(int, unit)); }

    // Every cut that lies in the view exists, and none lies far from it.
    // Items and lines moved from elsewhere show what belongs at their new place.
    void ExpectCutsAroundTheView() const
    {
        const double scale = timeline_->property(TimeLineNames::kViewScale).toDouble();
        for (QQuickItem* cut : Cuts()) {
            EXPECT_NEAR(cut->x(), Place(cut) * scale, 1.0);
            EXPECT_EQ(cut->property(TimeRegionNames::kBaseWidth).toInt(), 480 / 25);
        }
        auto* markers = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kMarkersBar));
        for (QQuickItem* marker : markers->childItems()) {
            const int bar = marker->property("labelText").toString().mid(2).toInt();
            EXPECT_EQ(Place(marker), static_cast<int>((bar * kTicksPerBar + 960) / 25));
        }
        auto* region = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kBarsRegion));
        for (QQuickItem* line : region->childItems()) {
            const QString label = line->property("barLabel").toString();
            if (line->property("isBar").toBool() && !label.isEmpty())
                EXPECT_EQ(line->property(TimeBarNames::kBasePos).toInt(),
                          static_cast<int>((label.toInt() - 1) * kTicksPerBar / 25));
            if (line->isVisible() && line->property(TimeBarNames::kBasePos).isValid())
                EXPECT_NEAR(line->x(), line->property(TimeBarNames::kBasePos).toInt() * scale, 1.0);
        }
        const std::vector<QQuickItem*> cuts = Cuts();
        ASSERT_FALSE(cuts.empty());
        const int width = ViewEnd() - ViewStart();
        EXPECT_LT(cuts.size(), kBars) << "a view shows part of the song";
        // A zoom in keeps the items of a stretch up to four views wide.
        EXPECT_GE(Place(cuts.front()), ViewStart() - 4 * width);
        EXPECT_LE(Place(cuts.back()), ViewEnd() + 4 * width);
        EXPECT_LE(Place(cuts.front()), std::max(ViewStart(), 0)) << "the first cut in view exists";
        EXPECT_GE(Place(cuts.back()) + 1920 / 25, ViewEnd()) << "the last cut in view exists";
    }

    shell_test::ShowFolder folder_{WideSong()};
    editing_test::MainWindowFixture window_;
    QQuickItem* timeline_ = nullptr;
};

TEST_F(TimelineItemsNearViewTest, ItemsExistNearTheViewAsItScrollsAndZooms)
{
    ASSERT_GT(ViewEnd() - ViewStart(), 100) << "the window has a view";
    ExpectCutsAroundTheView();

    ScrollTo(4000);
    ExpectCutsAroundTheView();

    timeline_->setProperty(TimeLineNames::kViewScale, 2.5);
    ExpectCutsAroundTheView();

    window_.Controller().GetTimelineController()->SetPlayheadTick(150000);
    EXPECT_EQ(ViewStart(), 6000) << "the view followed the playhead";
    ExpectCutsAroundTheView();

    const int lines = BarLines();
    EXPECT_LT(lines, static_cast<int>(kBars)) << "bar lines far from the view do not exist either";
    EXPECT_GT(lines, 0);

    timeline_->setProperty(TimeLineNames::kViewScale, 0.15);
    EXPECT_EQ(Cuts().size(), kBars) << "the whole song is in view";
    EXPECT_EQ(BarLines(false), static_cast<int>(kBars) + 1) << "every bar and the song's end";
}

TEST_F(TimelineItemsNearViewTest, AnEditRecreatesOnlyTheItemsItChanged)
{
    std::vector<QPointer<QQuickItem>> before;
    for (QQuickItem* cut : Cuts())
        before.emplace_back(cut);
    ASSERT_GE(before.size(), 3u);
    QQuickItem* second = before[1];
    QTest::mouseClick(window_.Window(), Qt::LeftButton, Qt::NoModifier,
                      second->mapToScene({second->width() / 2, second->height() / 2}).toPoint());
    ASSERT_TRUE(second->property("selected").toBool());

    // A cut in the free part of the second bar.
    window_.Controller().GetEditController()->onVeskMakeEvent(
        CL::Cut(kTicksPerBar + 960, kTicksPerBar + 1440, "n1", 0));

    const std::vector<QQuickItem*> after = Cuts();
    EXPECT_EQ(after.size(), before.size() + 1);
    for (const QPointer<QQuickItem>& cut : before) {
        ASSERT_FALSE(cut.isNull()) << "an untouched cut was recreated";
        EXPECT_FALSE(cut->property("selected").toBool()) << "an edit leaves nothing selected";
    }
    EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                            [](QQuickItem* cut) { return Place(cut) == (kTicksPerBar + 960) / 25; }));
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

// Items and bar lines a stretch has no use for are hidden and shown again where the view needs
// them later: a view that passes the song's sparse end and jumps back makes none anew, and those
// kept hidden through a zoom take the new scale.
TEST_F(TimelineItemsNearViewTest, ItemsLeftOverAreKeptHiddenForLaterStretches)
{
    const auto barLineItems = [this] {
        auto* region = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kBarsRegion));
        std::vector<QPointer<QQuickItem>> lines;
        for (QQuickItem* child : region->childItems()) {
            if (child->property(TimeBarNames::kBasePos).isValid())
                lines.emplace_back(child);
        }
        return lines;
    };
    const int songEnd = static_cast<int>(kBars * kTicksPerBar / 25);
    for (const double scale : {2.5, 2.0}) {
        SCOPED_TRACE(scale);
        timeline_->setProperty(TimeLineNames::kViewScale, scale);
        ScrollTo(2000);
        const size_t shownInTheMiddle = Cuts().size();
        ASSERT_GE(shownInTheMiddle, 3u);

        ScrollTo(songEnd);
        ASSERT_LT(Cuts().size(), shownInTheMiddle) << "the song's end shows fewer cuts";

        std::vector<QPointer<QQuickItem>> existing;
        for (QQuickItem* region : RegionItems())
            existing.emplace_back(region);
        const std::vector<QPointer<QQuickItem>> lines = barLineItems();
        ScrollTo(2000);
        ExpectCutsAroundTheView();
        EXPECT_EQ(Cuts().size(), shownInTheMiddle);
        EXPECT_EQ(RegionItems().size(), existing.size()) << "no region was made anew";
        for (const QPointer<QQuickItem>& region : existing)
            EXPECT_FALSE(region.isNull()) << "no region was deleted";
        EXPECT_EQ(barLineItems().size(), lines.size()) << "no bar line was made anew";
        for (const QPointer<QQuickItem>& line : lines)
            EXPECT_FALSE(line.isNull()) << "no bar line was deleted";
        // Then past the end again at a new scale: the items kept hidden there come back at it.
        ScrollTo(songEnd);
    }
}

// An edit while the timeline is hidden or has no width builds no more than its view shows; the
// view shows the right items once it is shown or gets its width.
TEST_F(TimelineItemsNearViewTest, AnEditWhileTheTimelineIsHiddenOrWithoutWidthBuildsNoWholeSong)
{
    const auto hasCutAt = [this](uint32_t tick) {
        const std::vector<QQuickItem*> cuts = Cuts();
        return std::any_of(cuts.begin(), cuts.end(),
                           [tick](QQuickItem* cut) { return Place(cut) == static_cast<int>(tick / 25); });
    };
    EditController& edits = *window_.Controller().GetEditController();

    window_.Click("scoreTab");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !timeline_->isVisible(); }));
    edits.onVeskMakeEvent(CL::Cut(kTicksPerBar + 960, kTicksPerBar + 1440, "n1", 0));
    EXPECT_LT(RegionItems().size(), kBars / 2) << "a hidden timeline keeps to its view";
    window_.Click("musicEditTab");
    ASSERT_TRUE(QTest::qWaitFor([this] { return timeline_->isVisible(); }));
    EXPECT_TRUE(hasCutAt(kTicksPerBar + 960));
    ExpectCutsAroundTheView();

    // As before the window's first layout.
    const qreal width = timeline_->width();
    timeline_->setWidth(0);
    edits.onVeskMakeEvent(CL::Cut(2 * kTicksPerBar + 960, 2 * kTicksPerBar + 1440, "n2", 0));
    EXPECT_TRUE(Cuts().empty()) << "a view without width shows nothing";
    EXPECT_LT(RegionItems().size(), kBars / 2);
    EXPECT_EQ(BarLines(), 0);
    timeline_->setWidth(width);
    EXPECT_TRUE(hasCutAt(2 * kTicksPerBar + 960));
    ExpectCutsAroundTheView();
    EXPECT_GT(BarLines(), 0);
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

// Markers piled on one pixel column show as one item; zooming in parts them, and a marker chosen
// in the marker list is the one shown where markers share a unit.
class TimelinePiledMarkersTest : public ::testing::Test {
protected:
    static fixtures::ShowBuilder PiledMarkers()
    {
        fixtures::ShowBuilder show("Lantern Players", "Piled Show");
        auto& song = show.AddSong("1", "Piled Song").Meter(0, 4, 4).Tempo(0, 120).Bars(8);
        // Units 100 to 103, and a twin of the first in its unit.
        for (int i = 0; i < 4; ++i)
            song.Event(CL::Marker(2500 + 25 * i, "P" + std::to_string(i), "p" + std::to_string(i)));
        song.Event(CL::Marker(2510, "Twin", "t1"));
        return show;
    }

    void SetUp() override
    {
        window_.Open(folder_.Path());
        timeline_ = window_.Item("timeline");
        ASSERT_NE(timeline_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Labels().empty(); }));
    }

    std::vector<QString> Labels() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* lane = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kMarkersBar));
        std::vector<QString> labels;
        for (QQuickItem* marker : lane->childItems()) {
            if (marker->isVisible())
                labels.push_back(marker->property("labelText").toString().trimmed());
        }
        std::sort(labels.begin(), labels.end());
        return labels;
    }

    shell_test::ShowFolder folder_{PiledMarkers()};
    editing_test::MainWindowFixture window_;
    QQuickItem* timeline_ = nullptr;
};

TEST_F(TimelinePiledMarkersTest, OneItemShowsForEachPixelColumnAndTheChosenOneWins)
{
    using Names = std::vector<QString>;
    EXPECT_EQ(Labels(), (Names{"P0", "P1", "P2", "P3"})) << "the first of a unit shows";
    EXPECT_EQ(window_.ListModel("markerList")->rowCount(), 5) << "the list holds every marker";

    timeline_->setProperty(TimeLineNames::kViewScale, 0.15);
    EXPECT_EQ(Labels(), (Names{"P0"}));
    timeline_->setProperty(TimeLineNames::kViewScale, 1.0);
    EXPECT_EQ(Labels().size(), 4u);

    window_.Controller().GetTimelineController()->SelectMarkerItem(MarkerInfoItem{"Twin", "", 2510});
    EXPECT_EQ(Labels(), (Names{"P1", "P2", "P3", "Twin"}));
    auto* lane = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kMarkersBar));
    for (QQuickItem* marker : lane->childItems()) {
        if (marker->isVisible())
            EXPECT_EQ(marker->property("selected").toBool(),
                      marker->property("labelText").toString() == " Twin");
    }
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

// A marker drawn as a diamond shows its label in a tool tip, made only while it is hovered.
TEST_F(TimelinePiledMarkersTest, AHoveredDiamondShowsItsLabelInATooltip)
{
    const auto toolTips = [this] {
        QStringList texts;
        for (QObject* object : window_.Window()->findChildren<QObject*>()) {
            if (object->inherits("QQuickToolTip") && object->property("visible").toBool())
                texts.push_back(object->property("text").toString().trimmed());
        }
        return texts;
    };
    timeline_->setProperty(TimeLineNames::kViewScale, 4.0);
    auto* lane = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kMarkersBar));
    QQuickItem* first = nullptr;
    for (QQuickItem* marker : lane->childItems()) {
        if (marker->isVisible() && marker->property("labelText").toString() == " P0")
            first = marker;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->property("visibleLabel").toBool()) << "its neighbour is too close";
    EXPECT_TRUE(toolTips().isEmpty());

    // Left of the diamond's centre, clear of the next one.
    QTest::mouseMove(window_.Window(), first->mapToScene({-2, 16}).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolTips() == QStringList{"P0"}; }))
        << toolTips().join(",").toStdString();
    QTest::mouseMove(window_.Window(), first->mapToScene({-2, 60}).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolTips().isEmpty(); }));
}

} // namespace
} // namespace vesk::qt
