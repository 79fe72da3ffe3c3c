/*
 * Drives the timeline item of a real main window and checks its zoom, scrolling, playhead and
 * clicks against the scale of 25 ticks a unit. Input goes in through the timeline controller or by
 * calling the item's functions by name; results are read back from item properties and from the
 * player. Each test starts with a newly opened window and song 1 loaded, and the tests that need
 * more room to scroll widen the content first.
 */
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "interface.h"
#include "main_window_fixture.h"
#include "show_fixture.h"
#include "timeline/playhead_names.h"
#include "timeline/time_line_names.h"
#include "timeline/timeline_controller.h"

namespace vesk::qt {
namespace {

// Ticks of a song much wider than the view at any scale.
constexpr uint32_t kLongSong = 500000;

// The timeline of the main window over the two-song fixture: song 1 has four bars of 4/4 at 480
// ticks a quarter (7680 ticks).
class TimelineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.Open(folder_.Path());
        timeline_ = window_.Item("timeline");
        ASSERT_NE(timeline_, nullptr);
        ASSERT_NE(Controller(), nullptr);
        player_ = window_.Controller().GetPlayer();
        player_->LoadSong("1");
        Controller()->SongChanged("1");
    }

    TimelineController* Controller() const { return window_.Controller().GetTimelineController(); }
    int ViewStart() const { return timeline_->property(TimeLineNames::kViewStart).toInt(); }
    void ScrollTo(int unit) { QMetaObject::invokeMethod(timeline_, "setViewStart", Q_ARG(int, unit)); }

    shell_test::ShowFolder folder_;
    editing_test::MainWindowFixture window_;
    QQuickItem* timeline_ = nullptr;
    std::shared_ptr<Interface> player_;
};

TEST_F(TimelineViewTest, TheSongSetsTheContentWidthAndResetsTheZoom)
{
    timeline_->setProperty(TimeLineNames::kViewScale, 2.0);
    Controller()->SongChanged("1");

    EXPECT_DOUBLE_EQ(timeline_->property(TimeLineNames::kViewScale).toDouble(), 1.0);
    // 7680 / 25 + 200 = 507.2, which reads as 507 when taken as an int.
    EXPECT_EQ(timeline_->property(TimeLineNames::kBaseWidth).toInt(), 507);
}

TEST_F(TimelineViewTest, ZoomKeepsTheUnitAtTheLeftEdge)
{
    // The width becomes 500000 / 25 + 200 = 20200 units, so there is room to keep unit 37 at the
    // left edge at the smallest scale too.
    Controller()->SetBaseWidth(kLongSong);
    for (const double scale : {1.6, 0.4, 4.0, 0.15, 1.0}) {
        ScrollTo(37);
        ASSERT_EQ(ViewStart(), 37);
        timeline_->setProperty(TimeLineNames::kViewScale, scale);
        EXPECT_EQ(ViewStart(), 37) << scale;
    }
}

TEST_F(TimelineViewTest, ZoomButtonsStopAtTheLimits)
{
    for (int i = 0; i < 10; ++i)
        QMetaObject::invokeMethod(timeline_, "zoomin", Q_ARG(QVariant, 0.6), Q_ARG(QVariant, false));
    EXPECT_DOUBLE_EQ(timeline_->property(TimeLineNames::kViewScale).toDouble(), 4.0);
    for (int i = 0; i < 10; ++i)
        QMetaObject::invokeMethod(timeline_, "zoomout", Q_ARG(QVariant, 0.6), Q_ARG(QVariant, false));
    EXPECT_DOUBLE_EQ(timeline_->property(TimeLineNames::kViewScale).toDouble(), 0.15);
}

TEST_F(TimelineViewTest, PlayheadMovesAndTheViewJumpsOnlyWhenItLeavesTheView)
{
    QObject* playhead = window_.Item("playhead");
    ScrollTo(40);
    const int viewEndTick = Controller()->GetViewEndTick();
    ASSERT_GT(viewEndTick, 2000);

    // The playhead sits at (1008 - 8) / 25 = 40. Tick 1008 is inside a view that starts at 40 * 25
    // = 1000, so the view stays where it is.
    Controller()->SetPlayheadTick(1008);
    EXPECT_EQ(playhead->property(PlayheadNames::kBasePos).toInt(), 40);
    EXPECT_EQ(ViewStart(), 40);

    // One unit past the right edge. The view then starts at the tick's own unit, without the eight
    // ticks that are taken off the playhead's position.
    Controller()->SetPlayheadTick(viewEndTick + 25);
    EXPECT_EQ(ViewStart(), (viewEndTick + 25) / 25);

    Controller()->SetPlayheadTick(0);
    EXPECT_EQ(playhead->property(PlayheadNames::kBasePos).toInt(), 0);
    EXPECT_EQ(ViewStart(), 0);
}

TEST_F(TimelineViewTest, APausedTimelineDoesNotFollowUntilThePauseEnds)
{
    Controller()->SetBaseWidth(kLongSong);
    Controller()->PauseFollowing(100);
    Controller()->PauseFollowing(5000); // not extended
    Controller()->SetPlayheadTick(100000);
    EXPECT_EQ(ViewStart(), 0);

    // The tick is sent again on each poll, since a tick that arrives during the pause does not
    // move the view. Once the pause is over the view starts at 100000 / 25 = 4000.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        Controller()->SetPlayheadTick(100000);
        return ViewStart() == 4000;
    }));
}

TEST_F(TimelineViewTest, AClickSeeksToTheNearestBeatInsideTheSong)
{
    // Position 9 is tick 225, nearer to 0, and position 10 is tick 250, nearer to 480. Position
    // 100000 is held at the song's end, 7680, and the seek goes to 7200, the last beat that starts
    // before it.
    struct Case {
        int x;
        unsigned tick;
    };
    // Beats every 480 ticks; the song ends at 7680.
    for (const Case& c : {Case{-20, 0u}, {0, 0u}, {9, 0u}, {10, 480u}, {96, 2400u}, {100000, 7200u}}) {
        QMetaObject::invokeMethod(timeline_, "timelineClicked", Q_ARG(int, c.x));
        EXPECT_TRUE(QTest::qWaitFor([&] { return player_->GetTickIndex() == c.tick; }))
            << c.x << " gave " << player_->GetTickIndex();
    }
}

} // namespace
} // namespace vesk::qt
