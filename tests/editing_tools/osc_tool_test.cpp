// The OSC cue tool as a user drives it from the main window: the edit bar's OSC button opens it at
// the playhead with the show's destinations, the user picks the bar, beat, shift, destination and
// types the command, OK creates the cue; the Edit button opens it on the cue again and OK changes
// it. Each is read back from the change log. Without OSC in the product nothing opens.

#include <QGuiApplication>
#include <QQuickWindow>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

#include "interface.h"
#include "tool_window_session.h"
#include "tools/osc_tool_names.h"
#include "tools/tool_window_names.h"
#include "vesk_core/events.h"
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
namespace OscToolNames = vesk::qt::OscToolNames;

namespace {

constexpr uint32_t barTicks = 1920;
constexpr uint32_t beatTicks = 480;

constexpr uint32_t TickAt(uint32_t bar, uint32_t beat)
{
    return (bar - 1) * barTicks + (beat - 1) * beatTicks;
}

vesk::fixtures::ShowBuilder EightBarShow()
{
    vesk::fixtures::ShowBuilder builder("Lantern Players", "Cue Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(8)
        .Track({.channel = 0, .name = "Piano"})
        .Note(0, 0, 60, 90, 480);
    return builder;
}

vesk::fixtures::ShowBuilder ShowWithDestinations()
{
    vesk::fixtures::ShowBuilder builder = EightBarShow();
    builder.Network({.name = "Sound Desk", .id = "NETWORK0", .port = 53000});
    builder.Network({.name = "Lighting", .id = "NETWORK1", .port = 53001});
    return builder;
}

double Number(QQuickWindow* window, const char* property)
{
    return window->property(property).toDouble();
}

int NetworkRows(QQuickWindow* window)
{
    QObject* picker = tools_test::Picker(window, "networkPicker");
    return picker ? picker->property("count").toInt() : -1;
}

std::string Command(const cmn::VeskEvent& cue)
{
    return cue.osc_properties().Message();
}

std::string NetworkId(const cmn::VeskEvent& cue)
{
    return cue.osc_properties().NetworkId();
}

bool AnyToolWindowShown()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title().contains(QStringLiteral("OSC Command")))
            return true;
    return false;
}

} // namespace

TEST(OscTool, CreatesThenChangesACueWithItsDestination)
{
    ToolWindowSession session(ShowWithDestinations(), ToolWindowSession::Osc::On);
    session.PressToolButton("oscButtonPressed", TickAt(2, 1));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create OSC Command"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "1");
    EXPECT_EQ(Number(window, ToolWindowNames::kInShiftMax), beatTicks - 1);
    EXPECT_TRUE(window->property(ToolWindowNames::kInShiftEnabled).toBool());
    EXPECT_EQ(NetworkRows(window), 2);
    EXPECT_EQ(window->property(OscToolNames::kNetworkCurrentIndex).toInt(), 0);
    EXPECT_EQ(window->property(ToolWindowNames::kStrValue).toString(), "");

    window->setProperty(ToolWindowNames::kInShift, 40.6);
    window->setProperty(OscToolNames::kNetworkCurrentIndex, 1);
    window->setProperty(ToolWindowNames::kStrValue, QStringLiteral("/cue/12/go"));
    const std::string eventId = window->property(EditToolNames::kEventId).toString().toStdString();
    PressOk(window);
    const auto created = session.StoredEvent(eventId);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->code(), 83);
    EXPECT_EQ(created->start(), TickAt(2, 1) + 40);
    EXPECT_EQ(Command(*created), "/cue/12/go");
    EXPECT_EQ(NetworkId(*created), "NETWORK1");

    // Opened on the cue and confirmed unchanged, the cue stays where it is.
    session.EditEvent(*created);
    window = session.WaitForWindow(QStringLiteral("Edit OSC Command"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "1");
    EXPECT_EQ(Number(window, ToolWindowNames::kInShift), 40);
    EXPECT_EQ(window->property(ToolWindowNames::kStrValue).toString(), "/cue/12/go");
    EXPECT_EQ(window->property(OscToolNames::kNetworkCurrentIndex).toInt(), 1);
    PressOk(window);
    const auto unchanged = session.StoredEvent(eventId);
    ASSERT_NE(unchanged, nullptr);
    EXPECT_EQ(unchanged->start(), TickAt(2, 1) + 40);
    EXPECT_EQ(Command(*unchanged), "/cue/12/go");

    session.EditEvent(*unchanged);
    window = session.WaitForWindow(QStringLiteral("Edit OSC Command"));
    ASSERT_NE(window, nullptr);
    PickBar(window, BarAndBeatPanelNames::kInBarInput, 4);
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 2);
    window->setProperty(ToolWindowNames::kInShift, 30);
    window->setProperty(OscToolNames::kNetworkCurrentIndex, 0);
    window->setProperty(ToolWindowNames::kStrValue, QStringLiteral("/vesk/fadeout 5"));
    PressOk(window);
    const auto changed = session.StoredEvent(eventId);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->start(), TickAt(5, 3) + 30);
    EXPECT_EQ(Command(*changed), "/vesk/fadeout 5");
    EXPECT_EQ(NetworkId(*changed), "NETWORK0");
}

// Without destinations the picker is empty and the cue names none; opened again, none is selected.
TEST(OscTool, ACueWithoutDestinationNamesNone)
{
    ToolWindowSession session(EightBarShow(), ToolWindowSession::Osc::On);
    session.PressToolButton("oscButtonPressed", TickAt(3, 2));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create OSC Command"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(NetworkRows(window), 0);
    window->setProperty(ToolWindowNames::kStrValue, QStringLiteral("/vesk/volume -6"));
    const std::string eventId = window->property(EditToolNames::kEventId).toString().toStdString();
    PressOk(window);
    const auto created = session.StoredEvent(eventId);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->start(), TickAt(3, 2));
    EXPECT_EQ(NetworkId(*created), "");

    session.EditEvent(*created);
    window = session.WaitForWindow(QStringLiteral("Edit OSC Command"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->property(OscToolNames::kNetworkCurrentIndex).toInt(), -1);
    EXPECT_EQ(window->property(ToolWindowNames::kStrValue).toString(), "/vesk/volume -6");
    window->close();
}

TEST(OscTool, TheSongsLastBeatLeavesNoRoomToShift)
{
    ToolWindowSession session(ShowWithDestinations(), ToolWindowSession::Osc::On);
    session.PressToolButton("oscButtonPressed", TickAt(8, 4));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create OSC Command"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "4");
    EXPECT_FALSE(window->property(ToolWindowNames::kInShiftEnabled).toBool());
    window->close();
}

// The tool opens synchronously when it opens at all, so nothing on screen now means nothing opened.
TEST(OscTool, WithoutOscInTheProductNothingOpens)
{
    ToolWindowSession session(ShowWithDestinations());
    session.PressToolButton("oscButtonPressed", TickAt(2, 1));
    EXPECT_FALSE(AnyToolWindowShown());
    session.EditEvent(CL::Osc(TickAt(2, 1), "OSC1", CL::OscProperties("/cue/1/go", "NETWORK0")));
    EXPECT_FALSE(AnyToolWindowShown());
}
