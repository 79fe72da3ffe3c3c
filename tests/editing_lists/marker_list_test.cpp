// The marker list: its model's order and searches as tables, and the controller over the real
// document and the fixture song's markers (rows, clicks, selection from the timeline, the passed
// row).

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_fixture.h"
#include "lists/list_view_names.h"
#include "lists/marker_list_controller.h"
#include "lists/marker_list_model.h"
#include "lists/marker_list_view_names.h"
#include "vesk_core/events.h"
#include "vesk_core/notify_names.h"

using vesk::qt::MarkerInfoItem;
using vesk::qt::MarkerListController;
using vesk::qt::MarkerListModel;

namespace ListViewNames = vesk::qt::ListViewNames;
namespace MarkerListViewNames = vesk::qt::MarkerListViewNames;

namespace {

// Reads the names through ItemAt from the top row down, so the result is the model's own order.
std::vector<std::string> Names(const MarkerListModel& model)
{
    std::vector<std::string> names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.push_back(model.ItemAt(row).name);
    return names;
}

// Covers the sort, the two roles, reads outside the rows and the search for an item on one small
// set.
TEST(MarkerListModel, SortsByTickKeepingTheOrderOfEqualTicks)
{
    MarkerListModel model;
    // The tester listens to the model's signals and aborts on a broken rule, so it has to exist
    // before SetItems for the reset to be watched.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // "a" and "c" share tick 960 and must keep their given order, while "b" at tick 0 moves to the
    // front: b, a, c.
    model.SetItems({{"a", "3", 960}, {"b", "1", 0}, {"c", "3", 960}});
    EXPECT_EQ(Names(model), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(model.data(model.index(1), MarkerListModel::NameRole).toString(), "a");
    EXPECT_EQ(model.data(model.index(1), MarkerListModel::LocationRole).toString(), "3");
    EXPECT_FALSE(model.data(model.index(1), Qt::DisplayRole).isValid());

    // Row 3 is one past the end and -1 is what a failed search returns; both give a default item,
    // so a caller may pass a search result straight on.
    EXPECT_EQ(model.ItemAt(3), MarkerInfoItem{});
    EXPECT_EQ(model.ItemAt(-1), MarkerInfoItem{});
    // The location is not compared; the first row of a name and tick wins.
    EXPECT_EQ(model.IndexOf({"c", "elsewhere", 960}), 2);
    // One tick off is already no match, since the tick is compared exactly.
    EXPECT_EQ(model.IndexOf({"c", "3", 961}), -1);

    model.SetItems({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(MarkerListModel, IndexAtTickFindsTheLastMarkerPassed)
{
    struct Case {
        std::vector<uint32_t> markers;
        uint32_t tick;
        int row;
    };
    // The row is the last one whose tick is not after the given tick: 959 is still in row 0, and
    // 960 already in row 1. Before the first marker, or with no markers, it is -1. Of two markers
    // at 480 the later row wins.
    const std::vector<Case> cases = {
        {{0, 960, 1920}, 959, 0}, {{0, 960, 1920}, 960, 1}, {{0, 960, 1920}, 5000, 2},
        {{0, 960, 1920}, 0, 0},   {{480}, 100, -1},         {{}, 0, -1},
        {{480, 480}, 480, 1},
    };
    for (const Case& c : cases) {
        MarkerListModel model;
        std::vector<MarkerInfoItem> rows;
        for (uint32_t tick : c.markers)
            rows.push_back({"m", "", tick});
        model.SetItems(rows);
        EXPECT_EQ(model.IndexAtTick(c.tick), c.row) << "tick " << c.tick << " over " << c.markers.size();
    }
}

// The base class is built first, so Place can already run in the initializer list. The list must
// stay declared before the controller, which takes it as an argument; in reverse, the controller
// goes before the base destroys the window.
class MarkerListTest : public vesk::lists_test::ListFixture {
protected:
    MarkerListTest()
        : list_(Place("MarkerListView"))
        , controller_(list_, Model())
    {
    }

    QQuickItem* list_;
    MarkerListController controller_;
};

TEST_F(MarkerListTest, ShowsTheSongsMarkersAtTheirBarsWithNoneChosen)
{
    const std::vector<int>& selections = RecordRows(notify::names::EVT_MARKER_PANEL_SELECTED);
    // Drawing a frame gives the view the chance to settle on a row by itself, and no selection may
    // come of it.
    Window()->grabWindow();
    EXPECT_TRUE(selections.empty());
    const MarkerListModel& model = controller_.GetModel();
    EXPECT_EQ(list_->property(ListViewNames::kModel).value<QObject*>(), &model);
    // The location is the bar number: tick 1920 / 1920 ticks a bar = 1 full bar passed, hence "2".
    // Verse comes before Chorus here although the song was given Chorus first.
    const std::vector<MarkerInfoItem> expected = {
        {"Top", "1", 0}, {"Verse", "2", 1920}, {"Chorus", "3", 3840}};
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(model.ItemAt(row), expected[static_cast<size_t>(row)]) << row;
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), -1);
}

// Pins the number of notifications: a click that changes the row gives two, and a click on the row
// that is already current gives one.
TEST_F(MarkerListTest, ClickSelectsTheRowTwiceAndTheCurrentRowOnce)
{
    std::vector<int>& selections = RecordRows(notify::names::EVT_MARKER_PANEL_SELECTED);
    QSignalSpy rows(&controller_, &MarkerListController::CurrentItemChangedSignal);
    // The signal is declared in QML and has no C++ member to point to, so the spy needs its
    // signature as text.
    QSignalSpy clicks(list_, SIGNAL(itemClicked()));

    ClickRow(list_, 1);
    EXPECT_EQ(selections, (std::vector<int>{1, 1}));
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.at(1).at(0).value<MarkerInfoItem>(), (MarkerInfoItem{"Verse", "2", 1920}));
    EXPECT_EQ(clicks.count(), 1);

    ClickRow(list_, 1);
    // Two from the first click and one from the second make three.
    EXPECT_EQ(selections.size(), 3u);
    EXPECT_EQ(rows.count(), 3);
}

// An exception from a selection callback must come out as the controller's error signal, with the
// reason appended to the message, and must not escape through the click.
TEST_F(MarkerListTest, FailedSelectionIsReported)
{
    FailNotification(notify::names::EVT_MARKER_PANEL_SELECTED, "no such marker");
    QSignalSpy errors(&controller_, &MarkerListController::error);
    ClickRow(list_, 0);
    // The number of errors is left open because one click may notify more than once; the checks
    // below read the first.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.at(0).at(0).value<std::string>(),
              "The marker could not be selected because: no such marker");
    EXPECT_EQ(errors.at(0).at(1).value<std::string>(), "Selection Failed");
}

TEST_F(MarkerListTest, DoubleClickAsksToEdit)
{
    QSignalSpy edits(list_, SIGNAL(editSelectedItem()));
    ClickRow(list_, 2, 60, true);
    EXPECT_EQ(edits.count(), 1);
}

// A selection coming from the timeline still notifies the row, once, but does not emit the
// controller's own signal of a changed item.
TEST_F(MarkerListTest, TimelineSelectionMovesTheRowWithoutAnnouncingIt)
{
    std::vector<int>& selections = RecordRows(notify::names::EVT_MARKER_PANEL_SELECTED);
    QSignalSpy rows(&controller_, &MarkerListController::CurrentItemChangedSignal);

    // The id differs from the fixture's "m2" and the row is still found, because the match goes by
    // name and tick.
    controller_.SelectByEvent(CL::Marker(3840, "Chorus", "other id"));
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), 2);
    EXPECT_EQ(selections, (std::vector<int>{2}));
    EXPECT_EQ(rows.count(), 0);

    // The tick is Chorus's but the name is not listed, so the current row is cleared, and clearing
    // sends no notification.
    controller_.SelectByEvent(CL::Marker(3840, "Bridge", "m9"));
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), -1);
    EXPECT_EQ(selections.size(), 1u);
}

// A refresh reads the markers again and does not restore the row that was current before; the
// three rows themselves stay.
TEST_F(MarkerListTest, RefreshClearsTheCurrentRow)
{
    controller_.SetCurrentIndex(1);
    controller_.Refresh();
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), -1);
    EXPECT_EQ(controller_.GetModel().rowCount(), 3);
}

TEST_F(MarkerListTest, PassedRowReachesTheView)
{
    EXPECT_EQ(controller_.GetPassedIndex(), -1);
    // Tick 2000 lies between Verse at 1920 and Chorus at 3840, so the passed row is 1. It must
    // show up both as the controller's property and in the view.
    controller_.SetPassedIndex(controller_.GetModel().IndexAtTick(2000));
    EXPECT_EQ(controller_.property("passedIndex").toInt(), 1);
    EXPECT_EQ(list_->property(MarkerListViewNames::kPassedIndex).toInt(), 1);
}

} // namespace

namespace {

using ListLifetimeTest = vesk::lists_test::ListFixture;

// Uses the bare fixture so that the controller can end inside the test while its list stays on
// screen.
TEST_F(ListLifetimeTest, ListOutlivesItsController)
{
    QQuickItem* list = Place("MarkerListView");
    const std::vector<int>& selections = RecordRows(notify::names::EVT_MARKER_PANEL_SELECTED);
    {
        MarkerListController controller(list, Model());
        ClickRow(list, 0);
    }
    // The view must have let go of the model, or the next frame would read from a destroyed
    // object.
    EXPECT_EQ(list->property(ListViewNames::kModel).value<QObject*>(), nullptr);
    Window()->grabWindow();
    ClickRow(list, 0);
    // Both entries come from the click made while the controller lived; the later click on the
    // same spot adds none.
    EXPECT_EQ(selections, (std::vector<int>{0, 0}));
}

} // namespace
