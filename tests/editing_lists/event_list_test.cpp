// The event list over the fixture song's edits: the four columns of every row, a click selecting
// its row, double clicks asking for the edit tool (never for an OSC cue while OSC is off), and a
// selection from the timeline.

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_fixture.h"
#include "lists/event_list_controller.h"
#include "lists/event_list_model.h"
#include "lists/list_view_names.h"
#include "vesk_core/events.h"
#include "vesk_core/notify_names.h"

using vesk::qt::EventInfoItem;
using vesk::qt::EventListController;
using vesk::qt::EventListModel;

namespace ListViewNames = vesk::qt::ListViewNames;

namespace {

class EventListTest : public vesk::lists_test::ListFixture {
protected:
    EventListTest()
        : list_(Place("EventListView"))
        , controller_(list_, Model())
    {
    }

    // Reads a row through the model's roles, as the view does, in the order in, out, type and
    // count.
    std::vector<std::string> Row(int row) const
    {
        const EventListModel& model = controller_.GetModel();
        std::vector<std::string> texts;
        for (int role : {EventListModel::InRole, EventListModel::OutRole, EventListModel::TypeRole,
                         EventListModel::CountRole})
            texts.push_back(model.data(model.index(row), role).toString().toStdString());
        return texts;
    }

    // The OSC cue is the last of the song's seven rows.
    static constexpr int kOscRow = 6;

    // Has to stay above controller_: members are initialised in the order they are declared, and
    // the controller is built with this item.
    QQuickItem* list_;
    EventListController controller_;
};

TEST_F(EventListTest, RowsShowBarsKindAndValueInTickOrderWithNoneChosen)
{
    const std::vector<int>& selections = RecordRows(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED);
    // Renders a frame first, so that a selection announced while the list is being shown would
    // already have been recorded.
    Window()->grabWindow();
    EXPECT_TRUE(selections.empty());
    // The tester needs a non-const pointer, hence the cast. In fatal mode a breach of the model
    // rules ends the test run at once.
    QAbstractItemModelTester tester(const_cast<EventListModel*>(&controller_.GetModel()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list_->property(ListViewNames::kModel).value<QObject*>(), &controller_.GetModel());
    // In and Out are bars, so the repeat from tick 3840 to 5760 shows as 3 and 4. A kind with no
    // end shows "-" for Out, and a kind with no value has an empty last column.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "2", "Transpose", "-2"},       {"2", "3", "Vamp", "\u221E"}, {"2", "3", "TempoScale", "95%"},
        {"3", "4", "Repeat", "3x"},          {"4", "-", "Caesura", ""},    {"5", "6", "Skip", ""},
        {"6", "-", "OSC", "\u25B6 Thunder"},
    };
    ASSERT_EQ(controller_.GetModel().rowCount(), static_cast<int>(expected.size()));
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ(Row(static_cast<int>(row)), expected[row]) << row;
    EXPECT_FALSE(controller_.GetModel().data(controller_.GetModel().index(0), Qt::DisplayRole).isValid());
    // Row 7 is one past the end, and the model answers with a default item.
    EXPECT_EQ(controller_.GetModel().ItemAt(7), EventInfoItem{});
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), -1);
}

TEST_F(EventListTest, ClickSelectsTheRow)
{
    std::vector<int>& selections = RecordRows(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED);
    QSignalSpy rows(&controller_, &EventListController::CurrentItemChangedSignal);

    ClickRow(list_, 3);
    // Checked first because back() on an empty vector is undefined. Only the last entry is
    // compared, so a click may announce its row more than once.
    ASSERT_FALSE(selections.empty());
    EXPECT_EQ(selections.back(), 3);
    ASSERT_GE(rows.count(), 1);
    const EventInfoItem expected{3840, 5760, 65, "3x", true};
    EXPECT_EQ(rows.last().at(0).value<EventInfoItem>(), expected);
}

TEST_F(EventListTest, FailedSelectionIsReported)
{
    // Makes the selection notification fail with this text, which the controller has to carry into
    // its own message after a fixed opening.
    FailNotification(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, "no such edit");
    QSignalSpy errors(&controller_, &EventListController::error);
    ClickRow(list_, 0);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.at(0).at(0).value<std::string>(),
              "The event could not be selected because: no such edit");
    EXPECT_EQ(errors.at(0).at(1).value<std::string>(), "Selection Failed");
}

TEST_F(EventListTest, DoubleClickAsksForTheToolExceptOnHiddenOscCues)
{
    QSignalSpy edits(&controller_, &EventListController::EditSelectedItem);
    ClickRow(list_, kOscRow, 60, true);
    EXPECT_EQ(edits.count(), 1);

    list_->setProperty("enableOsc", false);
    // With OSC off, the double click on the cue must add nothing and the one on row 1 must add
    // one, so the count goes from 1 to 2. This shows that the switch blocks that row and not the
    // whole list.
    ClickRow(list_, kOscRow, 60, true);
    ClickRow(list_, 1, 60, true);
    EXPECT_EQ(edits.count(), 2);
}

TEST_F(EventListTest, TimelineSelectionMovesTheRowWithoutAnnouncingIt)
{
    std::vector<int>& selections = RecordRows(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED);
    QSignalSpy rows(&controller_, &EventListController::CurrentItemChangedSignal);

    // The registry hears of the new row once, but the controller's own signal stays silent, since
    // that signal is what a click by the user gives.
    controller_.SelectByEvent(CL::Repeat(3840, 5760, "r1", 3));
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), 3);
    EXPECT_EQ(selections, (std::vector<int>{3}));
    EXPECT_EQ(rows.count(), 0);

    // Ticks and id match row 3 but the count is 4 instead of 3. No row shows that, so the current
    // row is cleared rather than left on a near match.
    controller_.SelectByEvent(CL::Repeat(3840, 5760, "r1", 4));
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), -1);
}

TEST_F(EventListTest, RefreshClearsTheCurrentRow)
{
    // A row has to be current first, or the -1 after the refresh would prove nothing.
    controller_.SetCurrentIndex(2);
    controller_.Refresh();
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), -1);
    EXPECT_EQ(controller_.GetModel().rowCount(), 7);
}

} // namespace
