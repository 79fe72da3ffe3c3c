/*
 * Checks that the editor refuses edits it cannot carry out, with the right text and without
 * touching the log. A table of calls is run against song "1", each on a freshly built editor, and
 * the log is compared with a snapshot taken just before. Further tests cover the states in which
 * edits are refused as a whole: no song selected, a read-only log and no active log.
 */
#include <functional>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/events.h"

namespace {

// An event of a kind the change log does not hold.
class UnknownKindEvent : public cmn::VeskEvent {
public:
    // The code 70 comes back in the refusal text. The id X1 is free in the fixture, so it is not a
    // duplicate that gets refused.
    UnknownKindEvent()
        : VeskEvent(70, 960, 0, "X1")
    {
    }
};

// The call receives the editor as an argument because the table is built before the editor it will
// run on exists.
struct RefusalCase {
    std::string name;
    std::function<void(CL::Editor&)> call;
    std::string text;
};

std::vector<RefusalCase> RefusalCases()
{
    // Matches the stored E1. The lambdas capture it by value, as they are called after this
    // function has returned.
    const CL::Cut cut(1920, 3840, "E1", 0);
    // Song "1" ends at 8 * 1920 = 15360. A start must lie below that, so 15360 is refused, and an
    // end of 15361 is one tick too far. In the right handle case the start 0 is not taken, so the
    // new end 1000 is held against the stored start 1920. An event is found only if both id and
    // kind match within the selected song: E8 belongs to song "2", and E1 is a cut, not a vamp.
    return {
        {"paired add with end at start", [](CL::Editor& e) { e.AddEvent(CL::Cut(3000, 3000, "", 0)); },
         "The end of the edit must lie after its start."},
        {"paired move with end before start",
         [cut](CL::Editor& e) { e.EditEventStartEndValues(cut, 5000, 4000); },
         "The end of the edit must lie after its start."},
        {"right handle dragged before start",
         [cut](CL::Editor& e) { e.EditEventStartEndValues(cut, 0, 1000, false, true); },
         "The end of the edit must lie after its start."},
        {"delete of an unknown id", [](CL::Editor& e) { e.DeleteEvent(CL::Cut(0, 100, "E99", 0)); },
         "The edit was not found in this song."},
        {"edit of another song's event",
         [](CL::Editor& e) { e.EditEventIntValue(CL::Repeat(0, 1920, "E8", 2), 3); },
         "The edit was not found in this song."},
        {"same id but another kind", [](CL::Editor& e) { e.DeleteEvent(CL::Vamp(1920, 3840, "E1", 0)); },
         "The edit was not found in this song."},
        {"duplicate id", [](CL::Editor& e) { e.AddEvent(CL::Vamp(0, 960, "E4", 0)); },
         "The event id E4 is already used."},
        {"start after the song", [](CL::Editor& e) { e.AddEvent(CL::Caesura(15360, "", 0)); },
         "The edit lies outside the song."},
        {"end after the song", [](CL::Editor& e) { e.AddEvent(CL::Cut(14000, 15361, "", 0)); },
         "The edit lies outside the song."},
        {"move past the song", [cut](CL::Editor& e) { e.EditEventStartEndValues(cut, 15000, 16000); },
         "The edit lies outside the song."},
        {"unknown kind", [](CL::Editor& e) { e.AddEvent(UnknownKindEvent()); },
         "Events of kind 70 cannot be edited."},
        {"int value of a marker",
         [](CL::Editor& e) { e.EditEventIntValue(CL::Marker(960, "Intro", "E2"), 4); },
         "This kind of edit has no such value."},
        {"name of a cut", [cut](CL::Editor& e) { e.EditEventStringValue(cut, "x"); },
         "This kind of edit has no such value."},
        {"OSC properties of a vamp",
         [](CL::Editor& e) { e.EditEventOscPropertyValues(CL::Vamp(3840, 5760, "E4", 2), {}); },
         "This kind of edit has no such value."},
        {"song the show lacks", [](CL::Editor& e) { e.SelectSongLogForEditing("9"); },
         "Song 9 is not part of this show."},
    };
}

} // namespace

// Every refusal has its text, changes nothing and leaves no edit to report.
TEST_F(EditorTest, RefusalsChangeNothing)
{
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a new editor, so its empty history and missing edited codes cannot come
        // from an earlier case.
        Rebuild([](auto&) {});
        editor_->SelectSongLogForEditing("1");
        const CL::ChangeLog before = Snapshot();
        try {
            c.call(*editor_);
            // Reached only if the call did not throw. It records the failure and lets the
            // remaining checks and cases run.
            ADD_FAILURE() << "not refused";
        } catch (const CL::EditorError& error) {
            EXPECT_EQ(error.what(), c.text);
        }
        // Compares the whole log, so a change to any other song or event would be noticed too.
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_FALSE(editor_->CanUndo());
        EXPECT_THROW(editor_->GetEditedCodes(), CL::EditorHistoryNoActionError);
    }
}

// SetUp leaves no song selected. E1 exists in song "1" with these very values, so the missing
// selection is the only thing that stands in the way of the delete and the move.
TEST_F(EditorTest, EditsNeedASelectedSong)
{
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { editor_->AddEvent(CL::Cut(0, 960, "", 0)); },
             [&] { editor_->DeleteEvent(CL::Cut(1920, 3840, "E1", 0)); },
             [&] { editor_->EditEventStartEndValues(CL::Cut(1920, 3840, "E1", 0), 0, 960); },
         }) {
        try {
            call();
            ADD_FAILURE() << "not refused";
        } catch (const CL::EditorError& error) {
            EXPECT_STREQ(error.what(), "No song is selected for editing.");
        }
    }
}

TEST_F(EditorTest, ReadOnlyLogRefusesEveryEditButKeepsOutputPaths)
{
    // This log format makes the log read-only for the editor. Selecting a song is still allowed.
    Rebuild([](auto& builder) { builder.LogFormat(2); });
    editor_->SelectSongLogForEditing("1");
    const CL::Cut cut(1920, 3840, "E1", 0);
    // One call for each kind of change, the networks included. The events carry ids and kinds that
    // song "1" holds, so the read-only text is not displaced by one about an unknown event.
    const std::vector<std::function<void()>> edits = {
        [&] { editor_->AddEvent(CL::Cut(0, 960, "", 0)); },
        [&] { editor_->EditEventStartEndValues(cut, 0, 960); },
        [&] { editor_->EditEventIntValue(cut, 1); },
        [&] { editor_->EditEventStringValue(CL::Marker(960, "Intro", "E2"), "A"); },
        [&] { editor_->EditEventFloatValue(CL::TempoScale(9600, 11520, "E7", 1.1), 1.2); },
        [&] { editor_->EditEventOscPropertyValues(CL::Osc(480, "E6", {}), CL::OscProperties("/b", "N1")); },
        [&] { editor_->DeleteEvent(cut); },
        [&] { editor_->UpdateNetworks({CL::NetworkPath("Desk", "N1", "127.0.0.1", 9000, 0)}); },
    };
    const CL::ChangeLog before = Snapshot();
    for (const auto& edit : edits) {
        try {
            edit();
            ADD_FAILURE() << "not refused";
        } catch (const CL::EditorError& error) {
            EXPECT_STREQ(error.what(), "This change log is read-only.");
        }
    }
    EXPECT_TRUE(editor_->ChangelogIsReadOnly());
    EXPECT_TRUE(Snapshot() == before);

    // Output paths are exempt from the read-only rule and still reach the active log.
    editor_->SetOutputPath(CL::OutputPath("P1", "Stage L", "dev"));
    EXPECT_EQ(Snapshot().GetOutputPaths().count("P1"), 1u);
}

// Failures from below the editor reach the caller as EditorError too.
TEST_F(EditorTest, MissingActiveLogIsAnEditorError)
{
    // The song is selected while the log is still active, so the calls below fail for want of the
    // log and not of a selection.
    editor_->SelectSongLogForEditing("1");
    SetActiveChangeLogForTesting(nullptr);
    EXPECT_THROW(editor_->AddEvent(CL::Cut(0, 960, "", 0)), CL::EditorError);
    EXPECT_THROW(editor_->DeleteEvent(CL::Cut(1920, 3840, "E1", 0)), CL::EditorError);
}
