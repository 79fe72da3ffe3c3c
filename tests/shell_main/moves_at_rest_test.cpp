// Moves of a stopped or paused player through the main window's keys, jump-to-bar prompt and
// marker list: the banner and the timeline's playhead show the new place at once, where Play
// starts. Every QML warning fails the test.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main_window_over_show.h"
#include "timeline/timeline_units.h"
#include "vesk_core/events.h"

using vesk::fixtures::ShowBuilder;

namespace {

// Song 1: 4/4 at 120 in C for two bars; D major at 90 from bar 3 (tick 3840); 3/4 from bar 4
// (tick 5760); markers "Verse" at bar 2 (1920) and "Bridge" at bar 5 (7200).
ShowBuilder ChangingShow()
{
    ShowBuilder builder("Lantern Players", "Test Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Key(0, 0)
        .Tempo(3840, 90)
        .Key(3840, 2)
        .Meter(5760, 3, 4)
        .Bars(6)
        .Event(CL::Marker(1920, "Verse", "m1"))
        .Event(CL::Marker(7200, "Bridge", "m2"));
    return builder;
}

// What the window shows of a place.
struct Place {
    int tick;
    const char* measure;
    const char* beat;
    const char* key;
    const char* tempo;
    const char* meter;
    int passedMarker; // the marker list's shaded row
};

class MovesAtRestTest : public vesk::shell_test::MainWindowOverShow {
public:
    MovesAtRestTest()
        : MainWindowOverShow(ChangingShow())
    {
    }

    void ClickAt(QQuickItem* item, QPointF point)
    {
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(point).toPoint());
    }

    void ClickMarkerRow(int row)
    {
        QQuickItem* tab = Item("markerListTab");
        ClickAt(tab, {tab->width() / 2, tab->height() / 2});
        QQuickItem* list = Item("markerList");
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        const double header = list->property("headerRowHeight").toDouble() + 2;
        const double rowHeight = list->property("itemRowHeight").toDouble();
        ClickAt(list, {60, header + rowHeight * (row + 0.5)});
    }

    // Waits until the window shows the place; says what it shows when it does not.
    ::testing::AssertionResult Shows(const Place& place)
    {
        QQuickItem* playhead = Item("playhead");
        QQuickItem* markers = Item("markerList");
        const auto shown = [&] {
            return QString("%1|%2 %3 %4 %5, playhead %6, marker row %7")
                .arg(Window()->property("measure").toString(), Window()->property("beat").toString(),
                     Window()->property("key").toString(), Window()->property("tempo").toString(),
                     Window()->property("meter").toString(), playhead->property("basePos").toString(),
                     markers->property("passedIndex").toString());
        };
        const QString expected = QString("%1|%2 %3 %4 %5, playhead %6, marker row %7")
                                     .arg(place.measure, place.beat, place.key, place.tempo, place.meter)
                                     .arg(vesk::qt::timeline_units::PlayheadBasePosition(place.tick))
                                     .arg(place.passedMarker);
        if (QTest::qWaitFor([&] { return shown() == expected; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "shows " << shown().toStdString() << ", not " << expected.toStdString();
    }
};

TEST_F(MovesAtRestTest, EachMoveShowsItsPlaceInTheBannerAndOnThePlayhead)
{
    struct Move {
        const char* name;
        std::function<void(MovesAtRestTest&)> run;
        Place place;
    };
    const Move moves[] = {
        {"jump to bar",
         [](MovesAtRestTest& t) {
             t.Key(Qt::Key_B, Qt::ControlModifier);
             QQuickItem* field = t.Item("barField");
             ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasActiveFocus(); }));
             t.Key(Qt::Key_3);
             t.Key(Qt::Key_Return);
         },
         {3840, "0003", "01", "D", "90", "4/4", 0}},
        {"next marker",
         [](MovesAtRestTest& t) { t.Key(Qt::Key_Period); },
         {7200, "0005", "01", "D", "90", "3/4", 1}},
        {"previous bar",
         [](MovesAtRestTest& t) { t.Key(Qt::Key_Comma, Qt::ShiftModifier); },
         {5760, "0004", "01", "D", "90", "3/4", 0}},
        {"previous marker",
         [](MovesAtRestTest& t) { t.Key(Qt::Key_Comma); },
         {1920, "0002", "01", "C", "120", "4/4", 0}},
        {"next bar",
         [](MovesAtRestTest& t) { t.Key(Qt::Key_Period, Qt::ShiftModifier); },
         {3840, "0003", "01", "D", "90", "4/4", 0}},
        {"marker row",
         [](MovesAtRestTest& t) { t.ClickMarkerRow(1); },
         {7200, "0005", "01", "D", "90", "3/4", 1}},
    };
    Window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    ASSERT_TRUE(Shows({0, "0001", "01", "C", "120", "4/4", -1}));

    for (const bool paused : {false, true}) {
        if (paused) {
            // Play a little from the song's start, then pause: the moves go on from there.
            Player().Seek(0);
            Player().Play();
            Player().Pause(false);
            ASSERT_TRUE(Player().GetIsPaused());
        }
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(paused ? "paused, " : "stopped, ") + move.name);
            move.run(*this);
            EXPECT_TRUE(Shows(move.place));
            EXPECT_EQ(Player().GetTickIndex(), static_cast<unsigned>(move.place.tick)) << "where Play starts";
        }
    }
}

} // namespace
