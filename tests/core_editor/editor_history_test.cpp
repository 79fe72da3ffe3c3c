/*
 * Tests how edits are recorded, undone and redone, and when two calls share one undo step. Most
 * tests make edits, step back with Undo and compare the log with an earlier snapshot or with the
 * fixture's values. A value edit joins the move just before it only if both concern the same event
 * and nothing came between them.
 */
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "vesk_core/events.h"

TEST_F(EditorTest, UndoAndRedoActOnTheRecordedSong)
{
    const CL::ChangeLog original = Snapshot();
    editor_->SelectSongLogForEditing("1");
    editor_->AddEvent(CL::Cut(11520, 13440, "C1", 0));
    editor_->SelectSongLogForEditing("2");
    editor_->DeleteEvent(Stored("2", "E8"));
    const CL::ChangeLog edited = Snapshot();

    const auto undoneDelete = editor_->Undo();
    ASSERT_EQ(undoneDelete.size(), 1u);
    EXPECT_EQ(undoneDelete[0].song, "2");
    EXPECT_EQ(undoneDelete[0].kind, CL::HistoryItem::Delete);
    EXPECT_TRUE(Has("2", "E8"));

    // Song "2" is selected while the next undo concerns song "1". The recorded song decides where
    // the undo acts, not the selection.
    editor_->SelectSongLogForEditing("2");
    const auto undoneAdd = editor_->Undo();
    EXPECT_EQ(undoneAdd[0].song, "1");
    EXPECT_EQ(CL::GetAffectedCodes(undoneAdd), std::vector<int>{66});
    EXPECT_TRUE(Snapshot() == original);
    EXPECT_FALSE(editor_->CanUndo());

    // Redo runs in the order of the edits: the cut is added to song "1" again, then E8 is deleted
    // from song "2".
    editor_->Redo();
    editor_->Redo();
    EXPECT_TRUE(Snapshot() == edited);
    EXPECT_FALSE(editor_->CanRedo());
}

TEST_F(EditorTest, UndoRestoresAMovedEventInPlace)
{
    editor_->SelectSongLogForEditing("1");
    // At 7680 the marker sorts behind "Verse" at 5760, so the undo has to restore its place in the
    // list as well as its start.
    editor_->EditEventStartEndValues(Stored("1", "E2"), 7680, 7680);
    editor_->Undo();
    EXPECT_EQ(Log("1").GetMarkers()[0].value(), "Intro");
    EXPECT_EQ(Stored("1", "E2").start(), 960u);
}

TEST_F(EditorTest, NewEditClearsRedo)
{
    editor_->SelectSongLogForEditing("1");
    editor_->DeleteEvent(Stored("1", "E1"));
    editor_->Undo();
    ASSERT_TRUE(editor_->CanRedo());
    // The new edit concerns another event than the undone delete, yet it still drops the redo
    // step.
    editor_->EditEventIntValue(Stored("1", "E4"), 5);
    EXPECT_FALSE(editor_->CanRedo());
    EXPECT_THROW(editor_->Redo(), CL::EditorHistoryNoActionError);
}

TEST_F(EditorTest, UndoWithNothingRecordedChangesNothing)
{
    const CL::ChangeLog before = Snapshot();
    EXPECT_THROW(editor_->Undo(), CL::EditorHistoryNoActionError);
    EXPECT_TRUE(Snapshot() == before);
}

// A tool's change makes a start/end call and then a value call; one undo reverts both.
TEST_F(EditorTest, ValueEditJoinsThePrecedingMoveOfTheSameEvent)
{
    editor_->SelectSongLogForEditing("1");
    editor_->EditEventStartEndValues(Stored("1", "E4"), 5760, 7680);
    editor_->EditEventIntValue(Stored("1", "E4"), 4);
    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{64});

    const auto undone = editor_->Undo();
    // The joined step is a single item that spans both calls: before holds the start 3840 from
    // ahead of the move, after holds the value 4 from the second call.
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0].before->start(), 3840u);
    EXPECT_EQ(undone[0].after->int_value(), 4);
    EXPECT_EQ(Stored("1", "E4").start(), 3840u);
    EXPECT_EQ(Stored("1", "E4").int_value(), 2);
    EXPECT_FALSE(editor_->CanUndo());
}

TEST_F(EditorTest, ValueEditStaysApartWhenSomethingCameBetween)
{
    struct Case {
        std::string name;
        std::function<void()> between;
        std::string valueTarget;
    };
    // The lambdas capture the fixture and read editor_ when they run, because Rebuild puts a new
    // editor there for every case.
    const std::vector<Case> cases = {
        {"edited codes asked", [this] { editor_->GetEditedCodes(); }, "E4"},
        {"another mutation", [this] { editor_->EditEventIntValue(Stored("1", "E1"), 1); }, "E4"},
        {"nothing, but another event", [] {}, "E1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild([](auto&) {});
        editor_->SelectSongLogForEditing("1");
        editor_->EditEventStartEndValues(Stored("1", "E4"), 5760, 7680);
        c.between();
        editor_->EditEventIntValue(Stored("1", c.valueTarget), 4);

        // One undo takes back the value edit alone, so E4 must still stand at its moved start
        // 5760. Had the calls been joined, it would be back at 3840.
        editor_->Undo();
        EXPECT_EQ(Stored("1", "E4").start(), 5760u);
    }
}
