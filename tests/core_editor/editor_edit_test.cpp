/*
 * Exercises the calls that add, move, change and delete events, and the reports that go with them.
 * A test selects a song, passes an event to the editor and reads the result back by id with
 * Stored, because an edit may move events within their list. The edited codes, the suggested ids
 * and the copies returned by id are checked against the same stored events. The last test runs an
 * edit on a second thread to show that it waits for the lock of the active log.
 */
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/events.h"

using ::testing::ElementsAre;

namespace {

// Gives the names in stored order, which lets the tests see how markers were sorted after a move.
std::vector<std::string> MarkerNames(const CL::SongLog& log)
{
    std::vector<std::string> names;
    for (const CL::Marker& marker : log.GetMarkers())
        names.push_back(marker.value());
    return names;
}

} // namespace

// E1 is stored as 1920 to 3840 and is asked to become 960 to 2400. With only the left flag the end
// stays 3840, with only the right flag the start stays 1920. Both flags false means the same as
// both true: the two edges are taken.
TEST_F(EditorTest, AdjustFlagsChooseTheEdgesTaken)
{
    struct Case {
        bool adjustLeft, adjustRight;
        uint32_t start, end;
    };
    for (const Case& c : {Case{false, false, 960, 2400}, Case{true, true, 960, 2400},
                          Case{true, false, 960, 3840}, Case{false, true, 1920, 2400}}) {
        SCOPED_TRACE(testing::Message() << c.adjustLeft << c.adjustRight);
        // A fresh show for each case, as the expected values count on E1 being unmoved.
        Rebuild([](auto&) {});
        editor_->SelectSongLogForEditing("1");
        editor_->EditEventStartEndValues(Stored("1", "E1"), 960, 2400, c.adjustLeft, c.adjustRight);
        EXPECT_EQ(Stored("1", "E1").start(), c.start);
        EXPECT_EQ(Stored("1", "E1").end(), c.end);
    }
}

// Drags pass the stored object itself; the edit re-sorts the kind and leaves other kinds in place.
TEST_F(EditorTest, DragOfTheStoredEventResortsOnlyItsKind)
{
    editor_->SelectSongLogForEditing("1");
    // This reference points into the list that the edit sorts, so it may name another marker
    // afterwards. The checks below therefore look the event up by id.
    const CL::Marker& intro = Log("1").GetMarkers()[0];
    const CL::Cut* cutBefore = &Log("1").GetCuts()[0];

    editor_->EditEventStartEndValues(intro, 7680, 7680 + 250);

    EXPECT_THAT(MarkerNames(Log("1")), ElementsAre("Verse", "Intro"));
    EXPECT_EQ(Stored("1", "E2").start(), 7680u);
    // An unchanged address shows that the list of cuts was neither rebuilt nor reordered.
    EXPECT_EQ(&Log("1").GetCuts()[0], cutBefore);
}

// A tool keeps a copy of the event it was opened on; the second call finds it by id after the
// first one moved it.
TEST_F(EditorTest, ValueEditAfterMoveFindsTheEventById)
{
    editor_->SelectSongLogForEditing("1");
    // The copy keeps start 960 and the name "Intro" even after the move, so only its id still
    // leads to the stored event.
    const auto opened = CL::CopyVeskEvent(Stored("1", "E2"));

    editor_->EditEventStartEndValues(*opened, 6720, 6720);
    editor_->EditEventStringValue(*opened, "Bridge");

    EXPECT_THAT(MarkerNames(Log("1")), ElementsAre("Verse", "Bridge"));
    EXPECT_EQ(Stored("1", "E2").start(), 6720u);
}

// A marker, a caesura and an OSC event have no end of their own. The end 1940 passed here is
// accepted but dropped, and the stored end stays 0.
TEST_F(EditorTest, SingleTickKindsStoreStartOnly)
{
    editor_->SelectSongLogForEditing("1");
    for (const std::string id : {"E2", "E5", "E6"}) {
        SCOPED_TRACE(id);
        editor_->EditEventStartEndValues(Stored("1", id), 1440, 1440 + 500);
        EXPECT_EQ(Stored("1", id).start(), 1440u);
        EXPECT_EQ(Stored("1", id).end(), 0u);
    }
}

TEST_F(EditorTest, UnchangedStartAndEndAreAcceptedWithoutAStep)
{
    editor_->SelectSongLogForEditing("1");
    // The one real change, from 2 to 3. The three calls after it repeat stored values, so a single
    // undo must bring back 2 and leave nothing more to undo. They do not clear the edited codes
    // either.
    editor_->EditEventIntValue(Stored("1", "E4"), 3);

    editor_->EditEventStartEndValues(Stored("1", "E4"), 3840, 5760);
    editor_->EditEventStartEndValues(Stored("1", "E5"), 7680, 7680);
    editor_->EditEventIntValue(Stored("1", "E4"), 3);

    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{64});
    editor_->Undo();
    EXPECT_FALSE(editor_->CanUndo());
    EXPECT_EQ(Stored("1", "E4").int_value(), 2);
}

TEST_F(EditorTest, ValueEditsOfEveryKind)
{
    editor_->SelectSongLogForEditing("1");
    editor_->EditEventIntValue(Stored("1", "E4"), 0);
    editor_->EditEventFloatValue(Stored("1", "E7"), 0.75);
    editor_->EditEventStringValue(Stored("1", "E3"), "Chorus");
    editor_->EditEventOscPropertyValues(Stored("1", "E6"), CL::OscProperties("/stop", "N2"));

    EXPECT_EQ(Stored("1", "E4").int_value(), 0);
    EXPECT_DOUBLE_EQ(Stored("1", "E7").float_value(), 0.75);
    EXPECT_EQ(Stored("1", "E3").value(), "Chorus");
    EXPECT_EQ(Stored("1", "E6").osc_properties().Message(), "/stop");
    EXPECT_EQ(Stored("1", "E6").osc_properties().NetworkId(), "N2");
}

TEST_F(EditorTest, AddedEventWithoutIdGetsTheSuggestedOne)
{
    editor_->SelectSongLogForEditing("2");
    const std::string suggested = editor_->GetSuggestedEventIdAtTick(960, 66);
    // Ids up to E8 are taken in the fixture, so E9 is next. Asking does not use the id up, and the
    // cut added below gets it even though it starts at another tick than the one asked about.
    EXPECT_EQ(suggested, "E9");
    EXPECT_EQ(editor_->GetSuggestedEventIdAtTick(960, 66), suggested);

    editor_->AddEvent(CL::Cut(1920, 3840, "", 0));

    EXPECT_EQ(Stored("2", "E9").start(), 1920u);
    EXPECT_EQ(editor_->GetSuggestedEventIdAtTick(0, 66), "E10");
}

// Ids must be unique within a song only; an id of another song may be given.
TEST_F(EditorTest, GivenIdOfAnotherSongIsAccepted)
{
    editor_->SelectSongLogForEditing("2");
    editor_->AddEvent(CL::Marker(960, "Top", "E1"));
    EXPECT_EQ(Stored("2", "E1").value(), "Top");
}

TEST_F(EditorTest, EventsByIdAreCopiesOfTheSelectedSong)
{
    editor_->SelectSongLogForEditing("1");
    const auto events = editor_->GetEventsByEventId();

    std::vector<std::string> ids;
    // The map runs in id order and holds events of all kinds together.
    for (const auto& [id, event] : events)
        ids.push_back(id);
    EXPECT_THAT(ids, ElementsAre("E1", "E2", "E3", "E4", "E5", "E6", "E7"));
    EXPECT_NE(events.at("E2").get(), &Stored("1", "E2"));

    // The returned copies do not follow later edits, so the old name is still in the map. They do
    // keep their concrete type, which the cast on E6 relies on.
    editor_->EditEventStringValue(Stored("1", "E2"), "Changed");
    EXPECT_EQ(events.at("E2")->value(), "Intro");
    EXPECT_NE(dynamic_cast<const CL::Osc*>(events.at("E6").get()), nullptr);
}

TEST_F(EditorTest, EventsByIdWithoutSelectionIsEmpty)
{
    EXPECT_TRUE(editor_->GetEventsByEventId().empty());
}

// The codes describe the last operation only. Before the first edit, and after a refused one,
// there is nothing to report and the call throws. Reading the codes does not use them up.
TEST_F(EditorTest, EditedCodesFollowTheLastOperation)
{
    editor_->SelectSongLogForEditing("1");
    EXPECT_THROW(editor_->GetEditedCodes(), CL::EditorHistoryNoActionError);

    editor_->AddEvent(CL::Transpose(0, 960, "", 2));
    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{67});
    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{67});

    // The start equals the end, so the cut is refused, and the code 67 of the earlier success is
    // gone with it.
    EXPECT_THROW(editor_->AddEvent(CL::Cut(0, 0, "", 0)), CL::EditorError);
    EXPECT_THROW(editor_->GetEditedCodes(), CL::EditorHistoryNoActionError);
    // An accepted call without effect does not count either way.
    editor_->EditEventIntValue(Stored("1", "E4"), 2);
    EXPECT_THROW(editor_->GetEditedCodes(), CL::EditorHistoryNoActionError);

    editor_->DeleteEvent(Stored("1", "E2"));
    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{69});
    // An undo counts as an operation too and reports the code of the event it brought back.
    editor_->Undo();
    EXPECT_EQ(editor_->GetEditedCodes(), std::vector<int>{69});
}

TEST_F(EditorTest, NetworksAreReplaced)
{
    const CL::NetworkPathVectorT networks{CL::NetworkPath("Desk", "N1", "127.0.0.1", 53000, 0),
                                          CL::NetworkPath("Lights", "N2", "127.0.0.1", 53001, 1)};
    editor_->UpdateNetworks(networks);
    EXPECT_EQ(Snapshot().GetNetworks(), networks);
    // Networks are replaced as a whole and outside the history, so no undo step appears.
    EXPECT_FALSE(editor_->CanUndo());
}

// A mutation holds the exclusive lock, so it cannot run while a reader holds the log.
TEST_F(EditorTest, MutationWaitsForReaders)
{
    editor_->SelectSongLogForEditing("1");
    // Held through a pointer so that the shared lock can be released at a chosen point in the
    // test.
    auto reader = std::make_unique<ActiveChangeLogShared>();
    auto adding = std::async(std::launch::async, [this] { editor_->AddEvent(CL::Cut(0, 960, "C9", 0)); });

    // This must not be an ASSERT. Leaving the test here would destroy the future first, whose
    // destructor waits for the edit, while the edit waits for the reader that is still alive.
    EXPECT_EQ(adding.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    reader.reset();
    // Waits for the edit to finish and rethrows here whatever it threw on its own thread.
    adding.get();
    EXPECT_TRUE(Has("1", "C9"));
}
