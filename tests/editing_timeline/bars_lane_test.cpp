// The bars lane of the main window's timeline over the fixture show's song 1: four bars of 4/4 at
// 480 ticks a quarter (7680 ticks).

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "show_fixture.h"
#include "timeline/bar_line_width.h"
#include "timeline/time_bar_names.h"
#include "timeline/time_line_names.h"
#include "window_driver.h"

namespace vesk::qt {
namespace {

// Opens the main window on a fresh copy of the show for each test. The folder is declared before
// the window so that it is still there when the window is destroyed.
class BarsLaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_.Open(folder_.Path());
        timeline_ = window_.Item("timeline");
        ASSERT_NE(timeline_, nullptr);
        // The show opens on song 1; its lines come with the player's report of the loaded song.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Lines(true).size() == 5; }, window_driver::kPatienceMs));
    }

    // Returns the bar lines or the beat lines of the lane from left to right, read from the items
    // on screen at the time of the call.
    std::vector<QQuickItem*> Lines(bool bars) const
    {
        std::vector<QQuickItem*> lines;
        auto* region = qvariant_cast<QQuickItem*>(timeline_->property(TimeLineNames::kBarsRegion));
        for (QQuickItem* child : region->childItems()) {
            // Other children of the region lack this property. Without the validity check their
            // missing value would read as false and count them among the beats.
            if (child->property("isBar").isValid() && child->property("isBar").toBool() == bars)
                lines.push_back(child);
        }
        // The order of the child items says nothing about time, so they are sorted by position
        // before a test indexes them.
        std::sort(lines.begin(), lines.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property(TimeBarNames::kBasePos).toInt() < b->property(TimeBarNames::kBasePos).toInt();
        });
        return lines;
    }

    // True for an empty list as well, so a caller has to make sure that there are lines to look
    // at.
    static bool NoneVisible(const std::vector<QQuickItem*>& lines)
    {
        return std::none_of(lines.begin(), lines.end(), [](QQuickItem* line) { return line->isVisible(); });
    }
    static bool AllVisible(const std::vector<QQuickItem*>& lines)
    {
        return std::all_of(lines.begin(), lines.end(), [](QQuickItem* line) { return line->isVisible(); });
    }

    shell_test::ShowFolder folder_;
    editing_test::MainWindowFixture window_;
    QQuickItem* timeline_ = nullptr;
};

TEST_F(BarsLaneTest, ALineForEveryBarAndBeatOfTheSongAndADoubleLineAtItsEnd)
{
    const std::vector<QQuickItem*> bars = Lines(true);
    ASSERT_EQ(bars.size(), 5u);
    for (int bar = 0; bar < 4; ++bar) {
        EXPECT_EQ(bars[bar]->property("barLabel").toString(), QString::number(bar + 1));
        // One step of the base position is 25 ticks, cut to a whole number after the
        // multiplication: bar 2 is at 3840 / 25 = 153, where 2 * (1920 / 25) would give 152.
        EXPECT_EQ(bars[bar]->property(TimeBarNames::kBasePos).toInt(), bar * 1920 / 25);
        EXPECT_FALSE(bars[bar]->property("isEndBar").toBool());
    }
    // The closing line starts no bar, so it has no number; it stands at 7680 / 25 = 307.
    EXPECT_EQ(bars[4]->property("barLabel").toString(), QString());
    EXPECT_EQ(bars[4]->property(TimeBarNames::kBasePos).toInt(), 7680 / 25);
    EXPECT_TRUE(bars[4]->property("isEndBar").toBool());

    const std::vector<QQuickItem*> beats = Lines(false);
    // The first beat of a bar is the bar line itself, which leaves three beat lines in each of
    // four bars.
    ASSERT_EQ(beats.size(), 12u);
    EXPECT_EQ(beats[0]->property("barLabel").toString(), QStringLiteral("2"));
    EXPECT_EQ(beats[0]->property(TimeBarNames::kBasePos).toInt(), 480 / 25);
    EXPECT_TRUE(AllVisible(beats));
}

// Lines away from the view are thinned with widths measured without their items.
TEST_F(BarsLaneTest, ALineIsAsWideAsMeasuredForItsLabel)
{
    for (const bool bars : {true, false}) {
        for (QQuickItem* line : Lines(bars)) {
            const std::string label = line->property("barLabel").toString().toStdString();
            // The measured width is a whole number, so the item's width is cut down to one before
            // they are compared.
            EXPECT_EQ(BarLineWidth(label), static_cast<int>(line->width())) << '"' << label << '"';
        }
    }
}

TEST_F(BarsLaneTest, BeatLinesFadeOutBelowScaleOneAndBackIn)
{
    // The same items are watched through both scale changes, so the lines have to be hidden and
    // shown again, not deleted and made anew.
    const std::vector<QQuickItem*> beats = Lines(false);
    ASSERT_FALSE(beats.empty());

    // A fade of half a second, which a loaded machine draws late.
    timeline_->setProperty(TimeLineNames::kViewScale, 0.5);
    // Hidden means no longer visible at the end of the fade, so the wait runs until the last line
    // is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return NoneVisible(beats); }, window_driver::kPatienceMs));
    EXPECT_TRUE(AllVisible(Lines(true))) << "bar lines stay";

    timeline_->setProperty(TimeLineNames::kViewScale, 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return AllVisible(beats); }, window_driver::kPatienceMs));
}

} // namespace
} // namespace vesk::qt
