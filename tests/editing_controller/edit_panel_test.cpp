// The edit panel in the main window over a fixture show: the edit bar's buttons after a load, an
// edit, a selection, undo and a change of the admin permission; the views each kind of edit
// rebuilds; a refused edit; the version label and the marker list's seek.

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/edit_controller.h"
#include "interface.h"
#include "main_window_fixture.h"
#include "model/edit_model.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"

using vesk::editing_test::MainWindowFixture;
using vesk::editing_test::ShownDialog;
using vesk::fixtures::ShowBuilder;
using vesk::qt::EditController;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TwoSongShow;

namespace {

using Buttons = std::vector<bool>;
// Edit, Delete, Undo, Redo, Save, Share.
const Buttons allOff{false, false, false, false, false, false};

// Builds the two-song show with its log at version 1.minor and one cut, "c1" over ticks 480 to
// 960, on song 1. Tests count on this single event: the event list starts with one row, and the id
// "c1" is already taken.
ShowBuilder ShowWithCut(uint16_t minor = 0)
{
    ShowBuilder builder = TwoSongShow();
    builder.LogVersion(1, minor);
    builder.Song("1").Event(CL::Cut(480, 960, "c1", 0));
    return builder;
}

class EditPanelTest : public ::testing::Test {
protected:
    // Can be called again within one test, and each call puts a new show folder and a new window
    // in place of the last. The returned controller belongs to that window, so a reference kept
    // from an earlier call is dead after the next one.
    EditController& Open(const ShowBuilder& builder = ShowWithCut())
    {
        show_ = std::make_unique<ShowFolder>(builder);
        window_.Open(show_->Path());
        return *window_.Controller().GetEditController();
    }

    // Looked up afresh on each call rather than stored, because Open replaces the controller that
    // owns the model.
    const vesk::qt::EditModel& Model() { return *window_.Controller().GetEditController()->GetEditModel(); }

    // Makes the event list's row current, as a click on it does.
    void SelectEventRow(int row)
    {
        QMetaObject::invokeMethod(window_.Item("eventList"), "currentItemChanged", Q_ARG(int, row));
    }

    // Declared before window_ so that it is destroyed after it: the window must be gone before the
    // folder it has open.
    std::unique_ptr<ShowFolder> show_;
    MainWindowFixture window_;
};

} // namespace

TEST_F(EditPanelTest, ALoadedShowSharesOnlyWhatItsVersionHasNotShared)
{
    // With minor 0 Share stays off, and with minor 2 it is on straight after the load. Save is off
    // in both, since loading is not an edit.
    for (const uint16_t minor : {0, 2}) {
        Open(ShowWithCut(minor));
        EXPECT_EQ(window_.EditBarButtons(), (Buttons{false, false, false, false, false, minor != 0}));
        EXPECT_FALSE(window_.Controller().NeedsSave());
        EXPECT_EQ(window_.Item("logVersionLabel")->property("text").toString().toStdString(),
                  "Log v1." + std::to_string(minor));
        EXPECT_TRUE(window_.TakeDialogs().empty());
    }
    // The product switches OSC off.
    EXPECT_FALSE(window_.Item("edit_osc")->isEnabled());
    // The tool tip is an object held in a property, so its text takes a second property read on
    // that object.
    EXPECT_EQ(window_.Item("edit_osc")->property("toolTip").value<QObject*>()->property("text").toString(),
              "Unavailable in Quenta");
}

TEST_F(EditPanelTest, TheEditBarFollowsSelectionHistoryFlagsAndPermission)
{
    EditController& edit = Open();
    // The spy has to exist before the first edit, since it records only what is emitted after its
    // construction.
    QSignalSpy states(&edit, &EditController::UpdateUndoRedoState);

    SelectEventRow(0);
    EXPECT_EQ(window_.EditBarButtons(), (Buttons{true, true, false, false, false, false}));

    // Adding an event drops the selection, so Edit and Delete go off in the same step that turns
    // Undo, Save and Share on.
    edit.onVeskMakeEvent(CL::Cut(1440, 1920, "c2", 0));
    EXPECT_EQ(window_.EditBarButtons(), (Buttons{false, false, true, false, true, true}));
    ASSERT_FALSE(states.isEmpty());
    // The signal carries undo, redo, save and share in that order, so its values match the last
    // four entries of the button list above.
    EXPECT_EQ(states.takeLast(), (QList<QVariant>{true, false, true, true}));

    // Undo moves the step over to Redo but does not take back the need to save and share, so those
    // two stay on.
    window_.Click("undo");
    EXPECT_EQ(window_.EditBarButtons(), (Buttons{false, false, false, true, true, true}));

    // Selected first, so that losing the permission has a selection to clear as well as the
    // history buttons to switch off.
    SelectEventRow(0);
    window_.Controller().SetAdminPermission(false);
    EXPECT_EQ(window_.EditBarButtons(), allOff);
    EXPECT_EQ(states.takeLast(), (QList<QVariant>{false, false, false, false}));
    EXPECT_FALSE(window_.Item("editBar")->isEnabled());
    // Without the permission a row change must not reach the model, or an event could be selected
    // in a disabled panel.
    SelectEventRow(0);
    EXPECT_EQ(Model().GetSelectedEvent(), nullptr);

    window_.Controller().SetAdminPermission(true);
    // The history and the flags outlast the time without permission, but the selection does not:
    // Redo, Save and Share return while Edit and Delete stay off.
    EXPECT_EQ(window_.EditBarButtons(), (Buttons{false, false, false, true, true, true}));
    // Sharing clears the save flag along with the share flag and leaves the redo step in place.
    edit.ChangeLogShared();
    EXPECT_EQ(window_.EditBarButtons(), (Buttons{false, false, false, true, false, false}));
}

TEST_F(EditPanelTest, EachKindOfEditRebuildsOnlyTheViewsItTouched)
{
    // The three flags say which views the edit must rebuild, and a false one is checked too, so a
    // needless rebuild fails the case. The event is held by a pointer to its base, which lets
    // three kinds share one table without being sliced.
    struct Case {
        const char* name;
        std::shared_ptr<cmn::VeskEvent> event;
        bool barsBeats, eventList, markerList;
    };
    // The click track sets the bars, and event rows show their places as bars, so a click touches
    // both views. A marker touches only the marker list and a cut only the event list.
    const Case cases[] = {
        {"marker", std::make_shared<CL::Marker>(960, "Bridge", "m2"), false, false, true},
        {"cut", std::make_shared<CL::Cut>(1440, 1920, "c2", 0), false, true, false},
        {"click", std::make_shared<CL::Click>(1920, 3840, "k1", 2), true, true, false},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh window, so the spies below sit on models that no earlier edit
        // has changed.
        EditController& edit = Open();
        // The event list keeps its unchanged rows; a refresh asks for their bar texts again.
        QSignalSpy eventRefreshes(window_.ListModel("eventList"), &QAbstractItemModel::dataChanged);
        QSignalSpy markerResets(window_.ListModel("markerList"), &QAbstractItemModel::modelReset);
        // Taken before the edit, as the check afterwards compares the model's current bars with
        // these.
        const auto barsBeats = Model().GetBarsBeats();

        edit.onVeskMakeEvent(*c.event);

        EXPECT_EQ(Model().GetBarsBeats() != barsBeats, c.barsBeats) << c.name;
        EXPECT_EQ(!eventRefreshes.isEmpty(), c.eventList) << c.name;
        EXPECT_EQ(!markerResets.isEmpty(), c.markerList) << c.name;
        EXPECT_TRUE(Model().NeedsSave() && Model().NeedsUpload()) << c.name;
        EXPECT_TRUE(window_.TakeDialogs().empty()) << c.name;
    }
}

TEST_F(EditPanelTest, ARefusedAddSaysEditFailedAndChangesNothing)
{
    EditController& edit = Open();
    // The ticks are free but the id "c1" belongs to the fixture's cut, which is what gets the edit
    // refused. The same span is accepted with the id "c2" in the other tests.
    EXPECT_FALSE(edit.onVeskMakeEvent(CL::Cut(1440, 1920, "c1", 0)));

    const std::vector<ShownDialog> shown = window_.TakeDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Edit Failed");
    // rfind with position 0 can match only at the start, so this tests the prefix. The size check
    // after it makes sure that a reason follows the fixed sentence.
    EXPECT_EQ(shown[0].text.rfind("The edit could not be made on this song. ", 0), 0u) << shown[0].text;
    EXPECT_GT(shown[0].text.size(), std::string("The edit could not be made on this song. ").size());
    EXPECT_EQ(Model().GetPanelEvents().size(), 1u);
    EXPECT_FALSE(Model().NeedsSave() || Model().NeedsUpload());
    EXPECT_EQ(window_.EditBarButtons(), allOff);
}

TEST_F(EditPanelTest, DeleteThroughTheBarAndUndoAndRedoRestoreTheList)
{
    Open();
    QAbstractItemModel* events = window_.ListModel("eventList");
    ASSERT_EQ(events->rowCount(), 1);

    // Delete is enabled only while something is selected, and Click fails on a disabled button, so
    // the row has to be chosen first.
    SelectEventRow(0);
    window_.Click("edit_delete");
    EXPECT_EQ(events->rowCount(), 0);
    EXPECT_EQ(Model().GetSelectedEvent(), nullptr);

    window_.Click("undo");
    EXPECT_EQ(events->rowCount(), 1);
    window_.Click("redo");
    EXPECT_EQ(events->rowCount(), 0);
    EXPECT_TRUE(window_.TakeDialogs().empty());
}

TEST_F(EditPanelTest, AMarkerRowSeeksThePlayerAndSelectsTheMarker)
{
    Open();
    QMetaObject::invokeMethod(window_.Item("editPanel"), "markerSelected", Q_ARG(int, 0));
    // Row 0 is the "Verse" marker at tick 1920. The one signal has to move the player and also
    // select the marker in the model.
    EXPECT_EQ(window_.Controller().GetPlayer()->GetTickIndex(), 1920u);
    ASSERT_NE(Model().GetSelectedEvent(), nullptr);
    EXPECT_EQ(Model().GetSelectedEvent()->value(), "Verse");
    EXPECT_EQ(window_.Item("markerList")->property("currentIndex").toInt(), 0);
    // A selected marker enables Edit and Delete just as a selected event row does.
    EXPECT_EQ(window_.EditBarButtons(), (Buttons{true, true, false, false, false, false}));
}

TEST_F(EditPanelTest, AFailedDeleteSaysEditFailedRebuildsTheListAndKeepsTheFlags)
{
    Open();
    QAbstractItemModel* events = window_.ListModel("eventList");
    // The log loses the cut behind the panel's back, so the row's copy no longer stands for it.
    auto manager = window_.Controller().GetShowManager();
    // Going straight to the editor sends the panel no refresh, so the list still shows one row for
    // a cut that the log no longer has.
    manager->GetEditorForEditing()->DeleteEvent(CL::Cut(480, 960, "c1", 0));
    ASSERT_EQ(events->rowCount(), 1);

    SelectEventRow(0);
    window_.Click("edit_delete");

    const std::vector<ShownDialog> shown = window_.TakeDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Edit Failed");
    EXPECT_EQ(shown[0].text.rfind("The edit could not be completed because: ", 0), 0u) << shown[0].text;
    // The failed delete makes the list read the log again, and the stale row goes. The flags stay
    // off, because the panel itself completed no edit.
    EXPECT_EQ(events->rowCount(), 0);
    EXPECT_FALSE(Model().NeedsSave() || Model().NeedsUpload());
}

TEST_F(EditPanelTest, ASongChangeShowsTheNewSongsEditsAndClearsTheSelection)
{
    Open();
    SelectEventRow(0);
    ASSERT_NE(Model().GetSelectedEvent(), nullptr);

    window_.Controller().GetPlayer()->LoadSong("2");
    // The song change may reach the model only after events are processed, so the test runs the
    // event loop until it does instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Model().GetCurrentSong() == "2"; }));

    EXPECT_EQ(Model().GetSelectedEvent(), nullptr);
    EXPECT_EQ(window_.ListModel("eventList")->rowCount(), 0);
    EXPECT_EQ(window_.ListModel("markerList")->rowCount(), 0);
    // The song list counts from 0, so song "2" is at index 1. It has no events or markers of its
    // own, which is why both lists are empty.
    EXPECT_EQ(window_.Item("songList")->property("currentIndex").toInt(), 1);
    EXPECT_EQ(window_.Item("logVersionLabel")->property("text").toString(), "Log v1.0");
    EXPECT_EQ(window_.EditBarButtons(), allOff);
}
