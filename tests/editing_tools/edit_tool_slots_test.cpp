// The main window's slots around the edit tools: one tool window of a kind at a time, closing a
// tool, the tool that each kind of edit opens, regions dragged on the timeline placed on the beats
// inside the song, select all, the attacca state, and OK pressed after another song was loaded.

#include <QPointer>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller/edit_controller.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "platform_testing/show_builder.h"
#include "timeline/time_line_names.h"
#include "tool_window_session.h"
#include "tools/cut_tool_controller.h"
#include "tools/edit_tool_controller.h"
#include "vesk_core/events.h"
#include "vesk_ui/bar_and_beat_panel_names.h"
#include "vesk_ui/edit_tool_names.h"

using tools_test::ToolWindowSession;
using vesk::qt::EditToolController;

namespace BarAndBeatPanelNames = vesk::qt::BarAndBeatPanelNames;
namespace EditToolNames = vesk::qt::EditToolNames;
namespace TimeLineNames = vesk::qt::TimeLineNames;

namespace {

// The tests drive the main window through its slots and tool buttons, then check the tool
// controllers found under it, the open window's properties and the events read back by id. The
// fixture owns the session, so every test starts with its own two-song show and nothing carries
// over. Tools are deleted through posted events, so a test that counts tools after a close first
// has to deliver those events, or the closed tool may still be counted. Positions are in ticks,
// 480 to a beat and 1920 to a bar.
constexpr uint32_t beat = 480;
constexpr uint32_t bar = 4 * beat;
constexpr int songStart = 960;
constexpr int songLength = 10000;

// Song 1 runs from tick 960 to 10000 with a cut of 1000 ticks; song 2 is plain.
vesk::fixtures::ShowBuilder DragShow()
{
    // Six bars make 11520 ticks, so the end at 10000 falls inside the last bar and between the
    // beats 9600 and 10080. That lets the drag cases tell stopping at the song's end from landing
    // on a beat.
    vesk::fixtures::ShowBuilder builder("Lantern Players", "Test Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(6)
        .Start(songStart)
        .End(songLength)
        .Audio(500, 9500)
        .Event(CL::Cut(4000, 5000, "E1", 0));
    // Song 2 has no edits of its own; it is there to be loaded under an open tool and to take an
    // attacca change.
    builder.AddSong("2", "Finale").Meter(0, 4, 4).Tempo(0, 100).Bars(4);
    return builder;
}

// The search covers all descendants of the main window, so a tool that is closed but not yet
// destroyed still counts.
std::vector<EditToolController*> OpenTools(vesk::qt::MusicalMainController& main)
{
    std::vector<EditToolController*> tools;
    for (EditToolController* tool : main.findChildren<EditToolController*>())
        tools.push_back(tool);
    return tools;
}

void DeleteLaterObjects()
{
    // deleteLater only posts an event. Sending the posted ones for every receiver (nullptr) runs
    // the pending destructors here, at a point the test chooses.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::string> ShownDialogTitles()
{
    std::vector<std::string> titles;
    for (const tools_test::ShownDialog& dialog : tools_test::TakeDialogs())
        titles.push_back(dialog.title);
    return titles;
}

class EditToolSlots : public testing::Test {
protected:
    EditToolSlots()
        : session_(DragShow())
    {
    }

    vesk::qt::MusicalMainController& Main() { return session_.Main(); }

    ToolWindowSession session_;
};

TEST_F(EditToolSlots, OpeningAToolAgainReplacesTheOpenOne)
{
    session_.PressToolButton("cutButtonPressed", 2 * bar, 3 * bar);
    // QPointer becomes null when its object is destroyed, so the test can watch the window and its
    // controller go without touching freed memory.
    const QPointer<QQuickWindow> first = session_.WaitForWindow("Create Cut");
    ASSERT_TRUE(first);
    ASSERT_EQ(OpenTools(Main()).size(), 1u);
    const QPointer<EditToolController> firstTool = OpenTools(Main()).front();

    // Without a selection the playhead stands in, a few ticks before the song's first tick.
    session_.PressToolButton("cutButtonPressed", -8, -8);
    // The old window has to be hidden as soon as the button press returns, before any deferred
    // deletion is delivered.
    EXPECT_FALSE(first->isVisible());
    DeleteLaterObjects();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        DeleteLaterObjects();
        return first.isNull() && firstTool.isNull();
    }));
    const std::vector<EditToolController*> tools = OpenTools(Main());
    ASSERT_EQ(tools.size(), 1u);
    // Both windows are titled "Create Cut", so the new one is looked up only after the first is
    // gone.
    QQuickWindow* second = session_.WaitForWindow("Create Cut");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(tools_test::Shown(second, BarAndBeatPanelNames::kInBarInput), "1");
    // The song starts at tick 960, two whole beats into bar 1, so the playhead just before it is
    // moved up to beat 3.
    EXPECT_EQ(tools_test::Shown(second, BarAndBeatPanelNames::kInBeatInput), "3");
}

TEST_F(EditToolSlots, AClosingToolIsDeletedOnceItsClosingSignalIsDelivered)
{
    session_.PressToolButton("markerButtonPressed", 2 * bar);
    const QPointer<QQuickWindow> window = session_.WaitForWindow("Create Marker");
    ASSERT_TRUE(window);
    const QPointer<EditToolController> tool = OpenTools(Main()).front();

    // Called from the same thread, close runs before invokeMethod returns. The tool must outlive
    // that call, since deleting it at once would destroy the sender while its signal is still
    // running.
    QMetaObject::invokeMethod(window, "close");
    EXPECT_TRUE(tool) << "deleted while its own signal was being delivered";
    EXPECT_TRUE(QTest::qWaitFor([&] {
        DeleteLaterObjects();
        return tool.isNull() && window.isNull();
    }));
    EXPECT_TRUE(OpenTools(Main()).empty());
}

// The table owns the events through the shared pointer, which keeps the raw pointer given to the
// slot valid while the tool is open.
struct EditedKind {
    std::shared_ptr<cmn::VeskEvent> event;
    bool opensTool;
};

TEST_F(EditToolSlots, EachKindOfEditOpensItsOwnToolAndOthersOpenNothing)
{
    const std::vector<EditedKind> kinds{
        {std::make_shared<CL::Vamp>(2 * bar, 3 * bar, "E5", 2), true},
        {std::make_shared<CL::Repeat>(2 * bar, 3 * bar, "E5", 2), true},
        {std::make_shared<CL::Cut>(4000, 5000, "E1", 0), true},
        {std::make_shared<CL::Transpose>(2 * bar, 3 * bar, "E5", 2), true},
        {std::make_shared<CL::TempoScale>(2 * bar, 3 * bar, "E5", 1.1), true},
        {std::make_shared<CL::Marker>(2 * bar, "Verse", "E5"), true},
        {std::make_shared<CL::Click>(2 * bar, 3 * bar, "E5", 8), true},
        {std::make_shared<CL::Fermata>(2 * bar, 3 * bar, "E5", 0), true},
        {std::make_shared<CL::Caesura>(2 * bar + 30, "E5", 0), true},
        {std::make_shared<CL::Sfx>(), false},
        {std::make_shared<CL::Osc>(), false},
    };
    for (const EditedKind& kind : kinds) {
        // The slot works from the event passed in, not from the selection: the events with id E5
        // are not in the show at all.
        Main().onEditButton(kind.event.get());
        const std::vector<EditToolController*> tools = OpenTools(Main());
        if (!kind.opensTool) {
            EXPECT_TRUE(tools.empty()) << int(kind.event->code());
            continue;
        }
        ASSERT_EQ(tools.size(), 1u) << int(kind.event->code());
        // Several kinds share the id E5, so the id alone could not show that the right tool
        // opened; the event code does.
        EXPECT_EQ(tools.front()->GetEventCode(), kind.event->code());
        ASSERT_NE(tools.front()->GetEditedEvent(), nullptr);
        EXPECT_EQ(tools.front()->GetEditedEvent()->EventId(), kind.event->EventId());
        EXPECT_TRUE(tools.front()->GetQmlObject()->property(EditToolNames::kIsEdit).toBool());
        QMetaObject::invokeMethod(tools.front()->GetQmlObject(), "close");
        // The tool has to be gone before the next round, because both the count of one and the
        // empty list are meant for a single kind.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            DeleteLaterObjects();
            return OpenTools(Main()).empty();
        }));
    }

    // A null event and a double click without a selection both have to be ignored.
    Main().onEditButton(nullptr);
    Main().onEditDoubleClicked();
    EXPECT_TRUE(OpenTools(Main()).empty()) << "nothing is selected";
}

// With both adjust flags false the whole region is dragged; with one true only that edge moves and
// the other keeps its tick. The stored values are the ticks expected in the change log afterwards.
struct DragCase {
    const char* name;
    int start, end;
    bool adjustLeft, adjustRight;
    uint32_t storedStart, storedEnd;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name
// instead of the struct's raw bytes.
void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}

// The base fixture is already a testing::Test, so only the parameter interface is added to it.
class EditToolDrag : public EditToolSlots, public testing::WithParamInterface<DragCase> {};

TEST_P(EditToolDrag, KeepsTheRegionInsideTheSong)
{
    const DragCase& c = GetParam();
    const std::shared_ptr<const cmn::VeskEvent> cut = session_.StoredEvent("E1");
    ASSERT_NE(cut, nullptr);

    Main().onVeskEditDragged(cut.get(), c.start, c.end, c.adjustLeft, c.adjustRight);

    const std::shared_ptr<const cmn::VeskEvent> moved = session_.StoredEvent("E1");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->start(), c.storedStart);
    EXPECT_EQ(moved->end(), c.storedEnd);
    // A row that leaves 4000..5000 in place expects nothing to save; moving either edge expects
    // unsaved changes.
    const bool unchanged = c.storedStart == 4000 && c.storedEnd == 5000;
    EXPECT_EQ(Main().NeedsSave(), !unchanged);
}

// A whole drag keeps two beats, 960 ticks. From 500 it is held at the song's start: 960..1920.
// From 9500 it is stored at beat 9120, and as 9120 + 960 = 10080 passes the song's end, the end
// becomes 10000. 6000 lies midway between 5760 and 6240 and goes to the earlier beat. When one
// edge is dragged, the other stays at 4000 or 5000 although neither is on a beat.
INSTANTIATE_TEST_SUITE_P(
    Clamps, EditToolDrag,
    // The cut of 4000..5000 lies nearest the beats 3840 and 4800: two beats long.
    testing::Values(DragCase{"BeforeTheSongStart", 500, 1500, false, false, 960, 1920},
                    DragCase{"PastTheSongEnd", 9500, 10500, false, false, 9120, 10000},
                    DragCase{"InsideTheSong", 6000, 7000, false, false, 5760, 6720},
                    DragCase{"RightEdgePastTheEnd", 4000, 12000, false, true, 4000, 10000},
                    DragCase{"LeftEdgeBeforeTheStart", 100, 5000, true, false, 960, 5000},
                    // The start stays before the end: the last beat before it.
                    DragCase{"LeftEdgePastTheRightEdge", 6000, 5000, true, false, 4800, 5000},
                    // The length comes from the edit, not from the drag.
                    DragCase{"LongerThanTheSong", 0, 20000, false, false, 960, 1920}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(EditToolSlots, ARegionSelectedOnTheTimelineIsSelectedForEditingAndDeleting)
{
    const std::shared_ptr<const cmn::VeskEvent> cut = session_.StoredEvent("E1");
    ASSERT_NE(cut, nullptr);
    QObject* eventList = Main().GetQmlObject()->findChild<QObject*>("eventList");
    ASSERT_NE(eventList, nullptr);

    Main().onVeskEditSelectedExternally(cut.get());

    // E1 is the only edit the builder gives song 1, so it is expected in row 0.
    EXPECT_EQ(eventList->property("currentIndex").toInt(), 0);
    const cmn::VeskEvent* selected = Main().GetEditController()->GetEditModel()->GetSelectedEvent();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->EventId(), "E1");

    // This slot takes no event: the tool can only come from the selection made above, and the
    // deletion below uses that same selection.
    Main().onEditDoubleClicked();
    ASSERT_EQ(OpenTools(Main()).size(), 1u);
    EXPECT_EQ(OpenTools(Main()).front()->GetEventCode(), cut->code());

    Main().GetEditController()->DeleteRequested();
    EXPECT_EQ(session_.StoredEvent("E1"), nullptr);
    EXPECT_TRUE(Main().NeedsSave());
}

TEST_F(EditToolSlots, TheClickToolOpensWithoutANoticeInThisProduct)
{
    session_.PressToolButton("clickButtonPressed", 2 * bar, 3 * bar);
    // Waiting for the window first means a notice shown on the way to opening it would already be
    // among the dialogs.
    ASSERT_NE(session_.WaitForWindow("Change Click Resolution"), nullptr);
    EXPECT_TRUE(ShownDialogTitles().empty());
}

TEST_F(EditToolSlots, SelectAllSelectsTheSongsAudio)
{
    QObject* menu = qvariant_cast<QObject*>(Main().GetQmlObject()->property("menu"));
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "selectAll");

    QObject* timeline = qvariant_cast<QObject*>(Main().GetQmlObject()->property("timelineControl"));
    ASSERT_NE(timeline, nullptr);
    // The expected range is 20 to 380, taken from the audio's 500 and 9500 and not from the song's
    // own start and end at 960 and 10000.
    EXPECT_EQ(timeline->property(TimeLineNames::kSelectionStart).toInt(), 500 / 25);
    EXPECT_EQ(timeline->property(TimeLineNames::kSelectionEnd).toInt(), 9500 / 25);
    EXPECT_TRUE(timeline->property(TimeLineNames::kSelectionActive).toBool());
}

TEST_F(EditToolSlots, AnAttaccaChangeIsStoredAndMarksTheChangeLogForSaving)
{
    // Starting from a show with nothing to save ties the flag checked at the end to the attacca
    // change.
    ASSERT_FALSE(Main().NeedsSave());
    Main().onAttaccaStageChanged("2", 1);
    EXPECT_EQ(session_.Player().GetAttacca("2"), 1);
    EXPECT_TRUE(Main().NeedsSave());
}

// An attacca, an OSC or a MIDI command loads another song while the cut tool is open.
TEST_F(EditToolSlots, OkAfterAnotherSongWasLoadedSaysEditFailedAndChangesNothing)
{
    session_.PressToolButton("cutButtonPressed", 2 * bar, 3 * bar);
    QQuickWindow* window = session_.WaitForWindow("Create Cut");
    ASSERT_NE(window, nullptr);
    // The id is read before OK is pressed, while the window is sure to exist; a cut created by
    // this tool would be stored under it.
    const std::string id = window->property(EditToolNames::kEventId).toString().toStdString();

    session_.Player().LoadSong("2");
    tools_test::PressOk(window);

    // Comparing the whole list also fails on a second dialog.
    EXPECT_EQ(ShownDialogTitles(), std::vector<std::string>{"Edit Failed"});
    // Song 1 is loaded again so that the lookup covers the song the tool was opened on. Neither
    // the refused OK nor the two loads may leave anything to save.
    session_.Player().LoadSong("1");
    EXPECT_EQ(session_.StoredEvent(id), nullptr);
    EXPECT_FALSE(Main().NeedsSave());
}

} // namespace
