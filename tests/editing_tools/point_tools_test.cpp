// The caesura and marker tools as a user drives them from the main window: the tool opens at the
// playhead, the user picks the bar and beat, sets the shift or types the name, OK creates the
// event; the Edit button opens the tool on it again and OK moves it. Each is read back from the
// change log.

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface.h"
#include "tool_window_session.h"
#include "tools/tool_window_names.h"
#include "vesk_ui/bar_and_beat_panel_names.h"
#include "vesk_ui/edit_tool_names.h"

using tools_test::PickBar;
using tools_test::PickBeat;
using tools_test::PressOk;
using tools_test::Shown;
using tools_test::ToolWindowSession;

namespace BarAndBeatPanelNames = vesk::qt::BarAndBeatPanelNames;
namespace ToolWindowNames = vesk::qt::ToolWindowNames;
namespace EditToolNames = vesk::qt::EditToolNames;

namespace {

// Every test builds a one-song show, opens a tool with a tool button at a known tick and works it
// through the window's properties and pickers. The event id is read from the window before OK,
// which closes it, and then serves to find the stored event, open it for editing and find it
// again. Picker rows count from 0 while the bars and beats shown count from 1, so row 4 is bar 5.
// Where a test runs over a table, each case has a session of its own.
constexpr uint32_t barTicks = 1920;
constexpr uint32_t beatTicks = 480;

// Bar and beat count from 1; a 0 would wrap around, as the arithmetic is unsigned. TickAt(5, 3) is
// 4 * 1920 + 2 * 480 = 8640. It holds only for bars of four beats, as in the show below.
constexpr uint32_t TickAt(uint32_t bar, uint32_t beat)
{
    return (bar - 1) * barTicks + (beat - 1) * beatTicks;
}

// One song of eight bars of four beats; `start` is the tick the song starts at.
vesk::fixtures::ShowBuilder EightBarShow(uint32_t start = 0)
{
    // Eight bars make 15360 ticks, and the last beat begins at 14880.
    vesk::fixtures::ShowBuilder builder("Lantern Players", "Tool Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(8)
        .Start(start)
        .Track({.channel = 0, .name = "Piano"})
        .Note(0, 0, 60, 90, 480);
    return builder;
}

double Number(QQuickWindow* window, const char* property)
{
    // A property that is missing or does not convert to a number also reads as 0.
    return window->property(property).toDouble();
}

} // namespace

TEST(CaesuraTool, PlacesThenMovesACaesuraBetweenBeats)
{
    ToolWindowSession session(EightBarShow());
    session.PressToolButton("caesuraButtonPressed", TickAt(2, 1));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create Caesura"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "1");
    EXPECT_EQ(Number(window, ToolWindowNames::kInShiftMin), 0);
    // The shift ends one tick short of the next beat, at 479, so a position has only one spelling
    // as bar, beat and shift.
    EXPECT_EQ(Number(window, ToolWindowNames::kInShiftMax), beatTicks - 1);
    EXPECT_TRUE(window->property(ToolWindowNames::kInShiftEnabled).toBool());

    // The fraction is dropped, not rounded: 100.7 is stored as 100, which puts the caesura at 1920
    // + 100 = 2020.
    window->setProperty(ToolWindowNames::kInShift, 100.7);
    const std::string eventId = window->property(EditToolNames::kEventId).toString().toStdString();
    PressOk(window);
    const auto created = session.StoredEvent(eventId);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->code(), 78);
    EXPECT_EQ(created->start(), TickAt(2, 1) + 100);

    session.EditEvent(*created);
    window = session.WaitForWindow(QStringLiteral("Edit Caesura"));
    ASSERT_NE(window, nullptr);
    // Opening the stored event has to split tick 2020 back into bar 2, beat 1 and shift 100.
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "1");
    EXPECT_EQ(Number(window, ToolWindowNames::kInShift), 100);
    // Rows 4 and 2 stand for bar 5 and beat 3, so with the new shift of 30 the caesura moves to
    // 8640 + 30 = 8670 under the same id.
    PickBar(window, BarAndBeatPanelNames::kInBarInput, 4);
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 2);
    window->setProperty(ToolWindowNames::kInShift, 30);
    PressOk(window);
    const auto moved = session.StoredEvent(eventId);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->start(), TickAt(5, 3) + 30);
}

TEST(CaesuraTool, TheSongsLastBeatLeavesNoRoomToShift)
{
    ToolWindowSession session(EightBarShow());
    session.PressToolButton("caesuraButtonPressed", TickAt(8, 4));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create Caesura"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "8");
    ASSERT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "4");
    // On the last beat the range shrinks to 0 and the field is disabled, unlike the 479 ticks
    // allowed on an earlier beat.
    EXPECT_EQ(Number(window, ToolWindowNames::kInShiftMax), 0);
    EXPECT_FALSE(window->property(ToolWindowNames::kInShiftEnabled).toBool());
    // Closing without OK ends the test with the tool dismissed and no caesura confirmed.
    window->close();
}

// The song starts 100 ticks into bar 2's first beat: on that beat the shift cannot go below the
// start, on any other beat its lower bound is 0.
TEST(CaesuraTool, OnTheLeadInBeatTheShiftStartsAtTheSongsStart)
{
    constexpr uint32_t start = TickAt(2, 1) + 100;
    ToolWindowSession session(EightBarShow(start));
    // The earliest allowed tick is asked of the player and not assumed to equal the start of 2020.
    // The two assertions only require it to lie inside bar 2's first beat, between 1920 and 2400;
    // otherwise the lead-in shift would mean nothing.
    const uint32_t minStart = session.Player().GetMinStartTickIndex();
    ASSERT_GT(minStart, TickAt(2, 1));
    ASSERT_LT(minStart, TickAt(2, 2));
    const double leadInShift = minStart - TickAt(2, 1);

    session.PressToolButton("caesuraButtonPressed", start);
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create Caesura"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    ASSERT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "1");
    EXPECT_EQ(Number(window, ToolWindowNames::kInShiftMin), leadInShift);
    EXPECT_EQ(Number(window, ToolWindowNames::kInShift), leadInShift);

    // Row 1 is beat 2, which lies wholly after the song's start. The lower bound drops to 0 and
    // the shift itself is reset with it.
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 1);
    EXPECT_EQ(Number(window, ToolWindowNames::kInShiftMin), 0);
    EXPECT_EQ(Number(window, ToolWindowNames::kInShift), 0);

    // Back on beat 1 the bound rises again. The test never sets the shift, which was 0 on beat 2,
    // so an event stored at the earliest tick shows that the value was raised along with the
    // bound.
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 0);
    EXPECT_EQ(Number(window, ToolWindowNames::kInShiftMin), leadInShift);
    const std::string eventId = window->property(EditToolNames::kEventId).toString().toStdString();
    PressOk(window);
    const auto created = session.StoredEvent(eventId);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->start(), minStart);
}

// The names are UTF-8 text: converted with fromUtf8 on the way into the window and compared
// directly with the stored value. The first field only names the test case.
struct MarkerNameCase {
    const char* name;
    const char* created;
    const char* changed;
};

class MarkerTool : public testing::TestWithParam<MarkerNameCase> {};

TEST_P(MarkerTool, NamesThenMovesAndRenamesAMarker)
{
    const MarkerNameCase& c = GetParam();
    ToolWindowSession session(EightBarShow());
    session.PressToolButton("markerButtonPressed", TickAt(3, 1));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create Marker"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "3");
    EXPECT_EQ(window->property(ToolWindowNames::kStrValue).toString(), "");

    // Row 1 moves the marker from the playhead's beat 1 to beat 2, so it is stored at 3840 + 480 =
    // 4320 and not where the tool was opened.
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 1);
    window->setProperty(ToolWindowNames::kStrValue, QString::fromUtf8(c.created));
    const std::string eventId = window->property(EditToolNames::kEventId).toString().toStdString();
    PressOk(window);
    const auto created = session.StoredEvent(eventId);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->code(), 69);
    EXPECT_EQ(created->start(), TickAt(3, 2));
    EXPECT_EQ(created->value(), c.created);

    session.EditEvent(*created);
    window = session.WaitForWindow(QStringLiteral("Edit Marker"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "3");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "2");
    // The name has to come back unchanged from the change log into the text field, including an
    // empty one.
    EXPECT_EQ(window->property(ToolWindowNames::kStrValue).toString(), QString::fromUtf8(c.created));
    // Bar 5, beat 1 is tick 7680. The place and the name change in one OK, and the event keeps its
    // id.
    PickBar(window, BarAndBeatPanelNames::kInBarInput, 4);
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 0);
    window->setProperty(ToolWindowNames::kStrValue, QString::fromUtf8(c.changed));
    PressOk(window);
    const auto changed = session.StoredEvent(eventId);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->start(), TickAt(5, 1));
    EXPECT_EQ(changed->value(), c.changed);
}

// The empty case shows that a marker may be created without a name and still be opened and named
// later. The accented case takes characters outside ASCII through storing and editing.
INSTANTIATE_TEST_SUITE_P(Names, MarkerTool,
                         testing::Values(MarkerNameCase{"Plain", "Chorus", "Bridge"},
                                         MarkerNameCase{"Empty", "", "Coda"},
                                         MarkerNameCase{"Accented", "Entr\u00e9e \u266A", "Fin\u00e1le"}),
                         [](const testing::TestParamInfo<MarkerNameCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in this
                             // suffix, and it must be unique within the suite.
                             return std::string(info.param.name);
                         });

// Return and Enter in the marker's name field and in its bar picker act as OK, once.
TEST(MarkerToolKeys, ReturnInTheNameFieldOrThePanelCreatesOneMarker)
{
    // The item is found by object name, but the key must reach a control inside it, which the
    // holder exposes through the property named in focusProperty.
    struct Case {
        const char* where;
        const char* item;
        const char* focusProperty;
        Qt::Key key;
    };
    const Case cases[] = {
        {"name field, Return", "markerText", "field", Qt::Key_Return},
        {"name field, Enter", "markerText", "field", Qt::Key_Enter},
        {"bar picker, Return", BarAndBeatPanelNames::kInBarInput, "comboControl", Qt::Key_Return},
        {"beat picker, Enter", BarAndBeatPanelNames::kInBeatInput, "comboControl", Qt::Key_Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ToolWindowSession session(EightBarShow());
        // Markers are counted before the tool opens, so the check below does not depend on what
        // the show already holds.
        const std::size_t before = session.Player().GetMarkers().size();
        session.PressToolButton("markerButtonPressed", TickAt(3, 1));
        QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create Marker"));
        ASSERT_NE(window, nullptr);
        window->setProperty(ToolWindowNames::kStrValue, QStringLiteral("Cue"));
        window->requestActivate();
        // An item has active focus only while its window is active, so activation has to finish
        // before focus is forced.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QObject* holder = window->findChild<QObject*>(QString::fromLatin1(c.item));
        ASSERT_NE(holder, nullptr);
        auto* target = qvariant_cast<QQuickItem*>(holder->property(c.focusProperty));
        ASSERT_NE(target, nullptr);
        target->forceActiveFocus();
        ASSERT_TRUE(target->hasActiveFocus());

        // The closed tool window may be deleted at once.
        const QPointer<QQuickWindow> shown(window);
        // The key is sent to the window, which passes it on to the item with active focus.
        QTest::keyClick(window, c.key);
        // The null test comes first, so a window that was already deleted is never asked whether
        // it is visible.
        ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown.isNull() || !shown->isVisible(); }));
        const std::vector<cmn::VeskEvent*> markers = session.Player().GetMarkers();
        // Exactly one more marker is expected: a key handled by both the focused control and the
        // window would create two.
        ASSERT_EQ(markers.size(), before + 1);
        // Return in a picker must not change the choice either, so the marker stays at bar 3, beat
        // 1, tick 3840.
        EXPECT_EQ(markers.back()->start(), TickAt(3, 1));
    }
}
