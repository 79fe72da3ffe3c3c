// The click tool as a user drives it from the main window: it offers the click values the song
// allows over the picked region, each as its note; OK creates the click change with the chosen
// value, and the Edit button opens the tool on it with that value chosen.

#include <QQuickWindow>
#include <QVariantList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface.h"
#include "tool_window_session.h"
#include "tools/click_tool_names.h"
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
namespace ClickToolNames = vesk::qt::ClickToolNames;

namespace {

constexpr uint32_t barTicks = 1920;

constexpr uint32_t BarTick(uint32_t bar)
{
    return (bar - 1) * barTicks;
}

// Four bars of 4/4, then four of 6/8 with sixteen thirty-second notes to the quarter, which
// allows only even click values (bar 5 starts at tick 7680).
vesk::fixtures::ShowBuilder MeterChangeShow()
{
    vesk::fixtures::ShowBuilder builder("Lantern Players", "Tool Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Meter(BarTick(5), 6, 8, 24, 16)
        .Tempo(0, 120)
        .Bars(8)
        .Track({.channel = 0, .name = "Piano"})
        .Note(0, 0, 60, 90, 480);
    return builder;
}

std::vector<int> Offered(QQuickWindow* window)
{
    std::vector<int> values;
    for (const QVariant& value : window->property(ClickToolNames::kClickCountModel).toList())
        values.push_back(value.toInt());
    return values;
}

} // namespace

TEST(ClickTool, OffersTheSongsClickValuesAndStoresTheChosenOne)
{
    ToolWindowSession session(MeterChangeShow());
    Interface& player = session.Player();
    const std::vector<int> inCommonTime = player.GetClickValues(BarTick(2), BarTick(3));
    const std::vector<int> inSixEight = player.GetClickValues(BarTick(6), BarTick(7));
    ASSERT_GE(inCommonTime.size(), 2u);
    ASSERT_NE(inCommonTime, inSixEight);

    session.PressToolButton("clickButtonPressed", BarTick(2), BarTick(3));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Change Click Resolution"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Offered(window), inCommonTime);
    EXPECT_EQ(window->property(ClickToolNames::kClickCountIndex).toInt(), 0);

    PickBar(window, BarAndBeatPanelNames::kInBarInput, 5);
    PickBar(window, BarAndBeatPanelNames::kOutBarInput, 6);
    EXPECT_EQ(Offered(window), inSixEight);
    EXPECT_EQ(window->property(ClickToolNames::kClickCountIndex).toInt(), 0);

    PickBar(window, BarAndBeatPanelNames::kInBarInput, 1);
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 0);
    PickBar(window, BarAndBeatPanelNames::kOutBarInput, 2);
    PickBeat(window, BarAndBeatPanelNames::kOutBeatInput, 0);
    ASSERT_EQ(Offered(window), inCommonTime);
    const int chosen = inCommonTime.back();
    window->setProperty(ClickToolNames::kClickCountIndex, static_cast<int>(inCommonTime.size()) - 1);
    EXPECT_EQ(window->property(ToolWindowNames::kIntValue).toInt(), chosen);
    const std::string eventId = window->property(EditToolNames::kEventId).toString().toStdString();
    PressOk(window);

    const auto created = session.StoredEvent(eventId);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->code(), 76);
    EXPECT_EQ(created->start(), BarTick(2));
    EXPECT_EQ(created->end(), BarTick(3));
    EXPECT_EQ(created->int_value(), chosen);

    session.EditEvent(*created);
    window = session.WaitForWindow(QStringLiteral("Edit Click Resolution"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kOutBarInput), "3");
    EXPECT_EQ(window->property(ClickToolNames::kClickCountIndex).toInt(),
              static_cast<int>(inCommonTime.size()) - 1);

    PickBar(window, BarAndBeatPanelNames::kOutBarInput, 3);
    PickBeat(window, BarAndBeatPanelNames::kOutBeatInput, 0);
    window->setProperty(ClickToolNames::kClickCountIndex, 0);
    PressOk(window);
    const auto changed = session.StoredEvent(eventId);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->start(), BarTick(2));
    EXPECT_EQ(changed->end(), BarTick(4));
    EXPECT_EQ(changed->int_value(), inCommonTime.front());
}

// Inside a click change of eighth notes the other tools offer one beat per click; the click tool
// offers the song's own beats, since it is the tool that makes those clicks.
TEST(ClickTool, OffersTheSongsOwnBeatsInsideAClickChange)
{
    vesk::fixtures::ShowBuilder builder = MeterChangeShow();
    builder.Song("1").Event(CL::Click(BarTick(2), BarTick(4), "c1", 4));
    ToolWindowSession session(builder);

    session.PressToolButton("clickButtonPressed", BarTick(2), BarTick(3));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Change Click Resolution"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(tools_test::Picker(window, BarAndBeatPanelNames::kInBeatInput)->property("count").toInt(), 4);
    window->close();

    session.PressToolButton("cutButtonPressed", BarTick(2), BarTick(3));
    window = session.WaitForWindow(QStringLiteral("Create Cut"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(tools_test::Picker(window, BarAndBeatPanelNames::kInBeatInput)->property("count").toInt(), 8);
    window->close();
}
