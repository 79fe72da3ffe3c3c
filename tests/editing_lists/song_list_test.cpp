// The song list over the fixture show: songs in numeric order, the attacca cycle through the state
// icon, a row click loading its song, the current row following the loaded song, and a re-read
// of the states announcing only what changed.

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface.h"
#include "list_fixture.h"
#include "lists/list_view_names.h"
#include "lists/song_list_controller.h"
#include "lists/song_list_model.h"

using vesk::qt::SongListController;
using vesk::qt::SongListModel;

namespace ListViewNames = vesk::qt::ListViewNames;

namespace {

// Pairs the placed list with its controller and adds helpers for reading a column and for finding
// a row's state icon on screen. The list has to be declared before the controller, which is built
// from it.
class SongListTest : public vesk::lists_test::ListFixture {
protected:
    SongListTest()
        : list_(Place("SongListView"))
        , controller_(list_, &Player())
    {
    }

    // Collects one role over all rows, top to bottom, as standard strings that compare and print
    // well in an expectation.
    std::vector<std::string> Column(int role) const
    {
        std::vector<std::string> texts;
        const SongListModel& model = controller_.GetModel();
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(model.data(model.index(row), role).toString().toStdString());
        return texts;
    }

    // The state icon of a row lies in the state column, after the number column.
    double StateIconX() const
    {
        // The middle of the state column: with a number column of 40 and a state column of 30 this
        // is 55.
        return list_->property("song_num_col_width").toDouble() +
               list_->property("status_col_size").toDouble() / 2;
    }

    // The visual tree holds the rows' delegates.
    static void CollectStateIcons(QQuickItem* item, std::vector<QQuickItem*>& icons)
    {
        // Walks depth first and also looks below an icon it has found. The icons come out in tree
        // order, which need not be row order.
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == QLatin1String("stateIcon"))
                icons.push_back(child);
            CollectStateIcons(child, icons);
        }
    }

    QQuickItem* StateIconOfRow(int row) const
    {
        // The middle of the row in list coordinates: with a header of 30 and rows of 20, row 1
        // gives 30 + 20 * 1.5 = 60.
        const double rowY = list_->property("headerRowHeight").toDouble() +
                            list_->property("itemRowHeight").toDouble() * (row + 0.5);
        std::vector<QQuickItem*> icons;
        CollectStateIcons(list_, icons);
        for (QQuickItem* icon : icons) {
            // The position tells which row an icon belongs to. Its area is brought into the list's
            // coordinates and widened by 5 above and below, so an icon from 52 to 68 matches a row
            // middle at 60.
            const QRectF area = icon->mapRectToItem(list_, QRectF(0, 0, icon->width(), icon->height()));
            if (area.top() - 5 <= rowY && rowY <= area.bottom() + 5)
                return icon;
        }
        return nullptr;
    }

    QQuickItem* list_;
    SongListController controller_;
};

TEST_F(SongListTest, ListsSongsInNumericOrderWithTheirStates)
{
    // The tester takes a non-const model while the controller hands out a const one, hence the
    // cast.
    QAbstractItemModelTester tester(const_cast<SongListModel*>(&controller_.GetModel()),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list_->property(ListViewNames::kModel).value<QObject*>(), &controller_.GetModel());
    // The fixture adds these songs in the opposite order, and sorting them as text would put "10"
    // second.
    EXPECT_EQ(Column(SongListModel::SongNumberRole), (std::vector<std::string>{"1", "2", "10"}));
    EXPECT_EQ(Column(SongListModel::SongNameRole), (std::vector<std::string>{"Overture", "Duet", "Finale"}));
    // The fixture sets state 1 on song "2" alone, so only the middle row reads "continue".
    EXPECT_EQ(Column(SongListModel::StatusRole), (std::vector<std::string>{"plays", "continue", "plays"}));
    EXPECT_FALSE(controller_.GetModel().data(controller_.GetModel().index(0), Qt::DisplayRole).isValid());
}

TEST_F(SongListTest, StateIconCyclesTheAttaccaState)
{
    QSignalSpy changes(&controller_, &SongListController::AttaccaStateChanged);
    // Song "2" starts at 1, and each click goes one step on: 1 to 2, 2 to 0, 0 back to 1.
    const std::vector<std::pair<UInt8, std::string>> expected = {{2, "x"}, {0, "plays"}, {1, "continue"}};
    for (const auto& [state, status] : expected) {
        // The output is captured anew for each click, so each must print its one line and nothing
        // else.
        testing::internal::CaptureStdout();
        ClickRow(list_, 1, StateIconX());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "New state = " + status + "\n");
        // Taking from an empty spy would crash, so the count has to be fatal. Taking the entry out
        // also brings the count back to zero for the next click.
        ASSERT_EQ(changes.count(), 1);
        const QList<QVariant> arguments = changes.takeFirst();
        EXPECT_EQ(arguments.at(0).value<std::string>(), "2");
        EXPECT_EQ(arguments.at(1).value<UInt8>(), state);
        EXPECT_EQ(Column(SongListModel::StatusRole)[1], status);
    }
    // Storing the state is the main window's task.
    EXPECT_EQ(Player().GetAttacca("2"), 1);
}

// Follows the same cycle as seen in the view, to show that a state change reaches the icon and its
// tooltip in the row's delegate.
TEST_F(SongListTest, StateIconAndToolTipFollowTheState)
{
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"qrc:/images/x.svg", "Skip song"},
        {"qrc:/images/check.svg", "Play song when cued"},
        {"qrc:/images/down.svg", "Auto-play next song (attacca)"},
    };
    for (const auto& [icon, toolTip] : expected) {
        ClickRow(list_, 1, StateIconX());
        // The icon is looked up again after each click, so no pointer to a delegate is held across
        // a change of its row.
        QQuickItem* stateIcon = StateIconOfRow(1);
        ASSERT_NE(stateIcon, nullptr);
        EXPECT_EQ(stateIcon->property("source").toUrl().toString().toStdString(), icon);
        // This search follows QObject parents and not the visual tree, so a tooltip that is no
        // visual child of the icon is found as well.
        const QObject* tip = stateIcon->findChild<QObject*>(QStringLiteral("stateToolTip"));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->property("text").toString().toStdString(), toolTip);
    }
}

// The slot is called directly because no row can be clicked for a song that is not listed. The
// failed lookup must end in the message alone, with neither the state nor a row reported as
// changed.
TEST_F(SongListTest, CycleOfAnUnlistedSongChangesAndAnnouncesNothing)
{
    QSignalSpy changes(&controller_, &SongListController::AttaccaStateChanged);
    QSignalSpy rowChanges(&controller_.GetModel(), &SongListModel::dataChanged);
    testing::internal::CaptureStderr();
    controller_.AttaccaStateChanged_(QStringLiteral("99"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid index for attacca state change.");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(rowChanges.count(), 0);
}

TEST_F(SongListTest, RowClickLoadsItsSongOnce)
{
    // The click has to change the song, so the test first makes sure that another one is loaded.
    ASSERT_EQ(Player().GetCurrentSongNumber(), "1");
    testing::internal::CaptureStdout();
    ClickRow(list_, 2);
    // The exact match means the change was handled once; a second pass would print the line again.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Index Changed: 2\n");
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), 2);
    EXPECT_EQ(Player().GetCurrentSongNumber(), "10");

    testing::internal::CaptureStdout();
    // The click has already moved the row to song "10", so setting the same song stops at the
    // comparison of the rows.
    controller_.SetCurrentSong("10");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Already at loaded song index\n");
}

TEST_F(SongListTest, CurrentRowFollowsTheLoadedSong)
{
    testing::internal::CaptureStdout();
    controller_.SetCurrentSong("2");
    // The line printed for a row click is missing here, so moving the row from code does not run
    // through the click's handling.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Setting to New Index!\n");
    EXPECT_EQ(list_->property(ListViewNames::kCurrentIndex).toInt(), 1);
}

TEST_F(SongListTest, ReReadAnnouncesOnlyChangedRows)
{
    QSignalSpy rowChanges(&controller_.GetModel(), &SongListModel::dataChanged);
    // Nothing has changed since the list was built, so a re-read must leave the view alone.
    controller_.UpdateAttaccaStates();
    EXPECT_EQ(rowChanges.count(), 0);

    // The state is changed behind the list's back. Of the three songs only "10" differs at the
    // next read, which gives one signal, for row 2.
    Player().SetAttacca("10", 2);
    controller_.UpdateAttaccaStates();
    ASSERT_EQ(rowChanges.count(), 1);
    EXPECT_EQ(rowChanges.at(0).at(0).toModelIndex().row(), 2);
    EXPECT_EQ(Column(SongListModel::StatusRole)[2], "x");
}

} // namespace
