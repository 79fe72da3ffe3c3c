// The OSC cue tool as a user drives it from the main window: the edit bar's OSC button opens it at
// the playhead with the show's destinations, the user picks the bar, beat, shift, destination and
// types the command, OK creates the cue; the Edit button opens it on the cue again and OK changes
// it. Each is read back from the change log. Without OSC in the product nothing opens.

#include <QGuiApplication>
#include <QQuickWindow>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A command whose OSC message takes `size` bytes (a multiple of 4, at least 16): an address of
// 8 bytes, the type tags ",s" and one string argument.
QString CommandOfSize(int size)
{
    return QStringLiteral("/limit ") + QString(size - 13, u'x');
}

// Each message dialog shown, as "title: text".
std::vector<std::string> ShownMessages()
{
    std::vector<std::string> messages;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            messages.push_back(
                (window->property("title").toString() + ": " + window->property("text").toString())
                    .toStdString());
    return messages;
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

// One UDP datagram carries 65,507 bytes over IPv4 and 65,527 over IPv6; OSC messages come in steps
// of 4 bytes. A create or change beyond that is refused and changes nothing; a stored cue longer
// than the text field's own limit opens whole.
TEST(OscTool, RefusesACommandLongerThanOneDatagramToItsDestinationCarries)
{
    struct Case {
        const char* what;
        bool edit;           // the stored cue, else a new one
        int destination;     // row of the network picker
        int size;            // of the typed command; 0: as shown
        std::string refusal; // empty: stored
    };
    const std::string refusedOverIpv4 =
        "Edit Failed: This OSC command cannot be sent: it takes 65,508 bytes as an OSC "
        "message, and one UDP datagram carries at most 65,507 bytes over IPv4.";
    const std::vector<Case> cases = {
        {"IPv4, the longest", false, 0, 65504, ""},
        {"IPv4, longer", false, 0, 65508, refusedOverIpv4},
        {"IPv4, changed to longer", true, 0, 65508, refusedOverIpv4},
        {"IPv6, the longest", false, 2, 65524, ""},
        {"IPv6, changed to longer", true, 2, 65528,
         "Edit Failed: This OSC command cannot be sent: it takes 65,528 bytes as an OSC message, and one UDP "
         "datagram carries at most 65,527 bytes over IPv6."},
        {"a long stored cue, confirmed as shown", true, 0, 0, ""},
    };
    const QString storedCommand = CommandOfSize(40012);
    vesk::fixtures::ShowBuilder show = ShowWithDestinations();
    show.Network({.name = "Video", .id = "NETWORK2", .ip = "::1", .port = 53002});
    show.Song("1").Event(
        CL::Osc(TickAt(2, 1), "OSC1", CL::OscProperties(storedCommand.toStdString(), "NETWORK0")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolWindowSession session(show, ToolWindowSession::Osc::On);
        QQuickWindow* window = nullptr;
        std::string eventId = "OSC1";
        if (c.edit) {
            const auto stored = session.StoredEvent(eventId);
            ASSERT_NE(stored, nullptr);
            session.EditEvent(*stored);
            window = session.WaitForWindow(QStringLiteral("Edit OSC Command"));
        } else {
            session.PressToolButton("oscButtonPressed", TickAt(3, 1));
            window = session.WaitForWindow(QStringLiteral("Create OSC Command"));
        }
        ASSERT_NE(window, nullptr);
        if (!c.edit)
            eventId = window->property(EditToolNames::kEventId).toString().toStdString();
        window->setProperty(OscToolNames::kNetworkCurrentIndex, c.destination);
        const QString typed = c.size == 0 ? storedCommand : CommandOfSize(c.size);
        window->setProperty(ToolWindowNames::kStrValue, typed);
        ASSERT_EQ(window->property(ToolWindowNames::kStrValue).toString(), typed);
        PressOk(window);

        const auto stored = session.StoredEvent(eventId);
        EXPECT_EQ(ShownMessages(), c.refusal.empty() ? std::vector<std::string>{} : std::vector{c.refusal});
        if (c.refusal.empty() || c.edit) {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(QString::fromStdString(Command(*stored)), c.refusal.empty() ? typed : storedCommand);
        } else {
            EXPECT_EQ(stored, nullptr);
        }
    }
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
