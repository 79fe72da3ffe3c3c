// The six region tools as a user drives them from the main window: a tool button opens the tool
// on the selection, the user picks the in and out positions and types the number, OK creates the
// event; the Edit button opens the tool on it again and OK changes it. Each is read back from the
// change log.

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "interface.h"
#include "player_chain/quenta2_interface.h"
#include "tool_window_session.h"
#include "tools/region_tool_controller.h"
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

namespace {

constexpr int barTicks = 1920;
constexpr int beatTicks = 480;

// The first tick of a beat (both counted from 1) of the fixture song.
constexpr uint32_t TickAt(int bar, int beat)
{
    // Both numbers count from 1, so bar 2 beat 2 gives 1 * 1920 + 1 * 480 = 2400. This holds only
    // while the fixture song stays in 4/4 throughout.
    return static_cast<uint32_t>((bar - 1) * barTicks + (beat - 1) * beatTicks);
}

vesk::fixtures::ShowBuilder EightBarShow()
{
    vesk::fixtures::ShowBuilder builder("Lantern Players", "Tool Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(8)
        .Track({.channel = 0, .name = "Piano"})
        .Note(0, 0, 60, 90, 480);
    return builder;
}

// A number as the user types it and as the event then holds it.
struct Number {
    const char* typed;
    // Differs from the typed text where the tool clamps or converts it: 900 repeats are held as
    // 500, and 110 percent as the factor 1.1.
    double stored;
    // What the window shows when it is opened on the stored event.
    const char* shown;
};

struct RegionCase {
    const char* name;
    const char* button;
    const char* createTitle;
    const char* editTitle;
    uint8_t code;
    // Empty for the kinds without a number, Cut and Skip; the test then neither types nor checks
    // one.
    std::optional<Number> created;
    std::optional<Number> changed;
};

std::ostream& operator<<(std::ostream& out, const RegionCase& c)
{
    return out << c.name;
}

// A tempo scale keeps its factor in the float field, while the other numbered kinds here keep a
// whole number in the integer field. Both widen to double so that one comparison serves them all.
double StoredNumber(const cmn::VeskEvent& event)
{
    return event.code() == CL::TempoScale::evt_code ? event.float_value() : event.int_value();
}

class RegionTool : public testing::TestWithParam<RegionCase> {};

} // namespace

// The first half creates the event; the second reopens it and moves both ends. Looking it up by
// the same id both times means that a tool which added a second event instead of changing the
// first would fail.
TEST_P(RegionTool, CreatesThenChangesItsEventThroughItsWindow)
{
    const RegionCase& c = GetParam();
    ToolWindowSession session(EightBarShow());

    session.PressToolButton(c.button, TickAt(2, 1), TickAt(4, 1));
    QQuickWindow* window = session.WaitForWindow(QString::fromLatin1(c.createTitle));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kOutBarInput), "4");

    // Picker rows count from 0: bar row 4 is bar 5, and beat rows 1 and 2 are beats 2 and 3. The
    // in bar stays at 2 from the selection, so the event spans ticks 2400 to 8640. The out bar is
    // picked before its beat because choosing a bar asks for that bar's beats.
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 1);
    PickBar(window, BarAndBeatPanelNames::kOutBarInput, 4);
    PickBeat(window, BarAndBeatPanelNames::kOutBeatInput, 2);
    if (c.created)
        window->setProperty(ToolWindowNames::kValue, QString::fromUtf8(c.created->typed));
    // The window already carries the id its new event will get. It is read before OK closes the
    // window and is the key for finding the event in the change log.
    const std::string eventId = window->property(EditToolNames::kEventId).toString().toStdString();
    ASSERT_FALSE(eventId.empty());
    PressOk(window);

    const auto created = session.StoredEvent(eventId);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->code(), c.code);
    EXPECT_EQ(created->start(), TickAt(2, 2));
    EXPECT_EQ(created->end(), TickAt(5, 3));
    if (c.created)
        EXPECT_NEAR(StoredNumber(*created), c.created->stored, 1e-6);

    session.EditEvent(*created);
    window = session.WaitForWindow(QString::fromLatin1(c.editTitle));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBarInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kInBeatInput), "2");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kOutBarInput), "5");
    EXPECT_EQ(Shown(window, BarAndBeatPanelNames::kOutBeatInput), "3");
    EXPECT_EQ(window->property(EditToolNames::kEventId).toString().toStdString(), eventId);
    if (c.created)
        EXPECT_EQ(window->property(ToolWindowNames::kValue).toString(), QString::fromUtf8(c.created->shown));

    // Both beats go back to row 0, since the window opened on beats 2 and 3. The new span runs
    // from bar 3 beat 1 to bar 6 beat 1, ticks 3840 to 9600.
    PickBar(window, BarAndBeatPanelNames::kInBarInput, 2);
    PickBeat(window, BarAndBeatPanelNames::kInBeatInput, 0);
    PickBar(window, BarAndBeatPanelNames::kOutBarInput, 5);
    PickBeat(window, BarAndBeatPanelNames::kOutBeatInput, 0);
    if (c.changed)
        window->setProperty(ToolWindowNames::kValue, QString::fromUtf8(c.changed->typed));
    PressOk(window);

    const auto changed = session.StoredEvent(eventId);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->start(), TickAt(3, 1));
    EXPECT_EQ(changed->end(), TickAt(6, 1));
    if (c.changed)
        EXPECT_NEAR(StoredNumber(*changed), c.changed->stored, 1e-6);
}

// Numbers outside a tool's range are pulled to the nearest limit: 900 repeats become 500, 0
// becomes 1, and 9 half steps become 6. An endless vamp is stored as 0. The case names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RegionTool,
    testing::Values(RegionCase{"Cut", "cutButtonPressed", "Create Cut", "Edit Cut", 66, {}, {}},
                    RegionCase{"Skip", "skipButtonPressed", "Create Skip", "Edit Skip", 77, {}, {}},
                    RegionCase{"EndlessVampThenCounted", "vampButtonPressed", "Create Vamp", "Edit Vamp", 64,
                               Number{"\u221E", 0, "\u221E"}, Number{"4", 4, "4"}},
                    RegionCase{"RepeatCountsClampedToTheBox", "repeatButtonPressed", "Create Repeat",
                               "Edit Repeat", 65, Number{"900", 500, "500"}, Number{"0", 1, "1"}},
                    RegionCase{"TranspositionClampedToSixHalfSteps", "transposeButtonPressed",
                               "Transpose Key", "Edit Transposition", 67, Number{"9", 6, "6"},
                               Number{"-2", -2, "-2"}},
                    RegionCase{"TempoScaleInPercent", "tempoButtonPressed", "Scale Tempo", "Edit Tempo Scale",
                               68, Number{"110", 1.1, "110"},
                               Number{"95", static_cast<double>(0.95f), "95"}}),
    [](const testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(RegionToolPlayback, ThePlayerJumpsOverANewCut)
{
    ToolWindowSession session(EightBarShow());
    session.PressToolButton("cutButtonPressed", TickAt(2, 1), TickAt(4, 1));
    QQuickWindow* window = session.WaitForWindow(QStringLiteral("Create Cut"));
    ASSERT_NE(window, nullptr);
    PressOk(window);

    auto& product = dynamic_cast<vesk::Quenta2Interface&>(session.Player());
    product.Seek(0);
    product.Play();
    // The cut spans ticks 1920 to 5760. Of the 2400 ticks played from 0, 1920 reach the cut and
    // the other 480 count on from its end, giving 6240; without the jump the position would be
    // 2400.
    product.GetMidiPlayer().AdvanceTicks(TickAt(2, 1) + beatTicks);
    EXPECT_EQ(product.GetMidiPlayer().GetPosition(), TickAt(4, 1) + beatTicks);
    product.Stop();
}

TEST(TempoPercent, OpensOnTheSamePercentItWasMadeFrom)
{
    // The second check covers the factor narrowed to a float, as a stored event returns it: 105
    // percent becomes about 1.04999995, which would read back as 104 if the decimals were cut off
    // instead of rounded.
    for (const int percent : {50, 105, 106, 110, 199, 200}) {
        EXPECT_EQ(vesk::qt::PercentOfFactor(vesk::qt::FactorOfPercent(percent)), percent);
        EXPECT_EQ(vesk::qt::PercentOfFactor(static_cast<float>(vesk::qt::FactorOfPercent(percent))), percent);
    }
}
