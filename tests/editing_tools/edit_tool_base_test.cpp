// What every edit tool inherits: the pickers filled from the bar list (with the lead-in beat of a
// song that starts inside a beat), the suggested event id, the shift's lower bound, and applying
// only to the song the tool was opened on and only through an edit controller.

#include <QGuiApplication>
#include <QJSValue>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/edit_controller.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "platform_testing/show_builder.h"
#include "tool_window_session.h"
#include "tools/edit_tool_controller.h"
#include "tools/tool_window.h"
#include "tools/tool_window_names.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "vesk_ui/bar_and_beat_panel_names.h"
#include "vesk_ui/edit_tool_names.h"

using tools_test::ToolWindowSession;
using vesk::qt::EditController;
using vesk::qt::EditToolController;

namespace BarAndBeatPanelNames = vesk::qt::BarAndBeatPanelNames;
namespace ToolWindowNames = vesk::qt::ToolWindowNames;
namespace EditToolNames = vesk::qt::EditToolNames;

namespace {

constexpr uint32_t beat = 480;
// Bars count from 1, so n * bar is where bar n + 1 starts: 4 * bar = 7680 opens bar 5.
constexpr uint32_t bar = 4 * beat;
// Song 1 starts 100 ticks into beat 3 of bar 3, so the bar list begins with that beat.
constexpr uint32_t leadInTick = 2 * bar + 2 * beat;
// 4800 + 100 = 4900. The bar list still begins at 4800, the start of the beat that the song begins
// in.
constexpr uint32_t songStart = leadInTick + 100;
constexpr uint8_t cutCode = 66;

// Song 1 holds the cut E1 from bar 5 to bar 6, ticks 7680 to 9600, which the tests edit. Song 2 is
// given no start tick; it serves as the song without a lead-in beat and as the other song to load
// while a tool is open.
vesk::fixtures::ShowBuilder LeadInShow()
{
    vesk::fixtures::ShowBuilder builder("Lantern Players", "Test Show");
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(6)
        .Start(songStart)
        .Event(CL::Cut(4 * bar, 5 * bar, "E1", 0));
    builder.AddSong("2", "Finale").Meter(0, 4, 4).Tempo(0, 100).Bars(4);
    return builder;
}

// Sets only the label and the beat number, not the tick, so the pickers have to be found by those
// two.
TL::BarsBeats BarBeat(const char* label, uint32_t beatNumber)
{
    TL::BarsBeats element;
    element.set_bar_number(label);
    element.beat = beatNumber;
    return element;
}

// A tool of no kind of its own over a real tool window, its base's operations opened up.
class ProbeTool : public EditToolController {
public:
    // The edit controller may be null, which one test uses to check that nothing is applied then.
    // The window file chooses which real tool window the base works on.
    ProbeTool(vesk::qt::MusicalMainController& main, const char* windowFile, EditController* edits)
        : EditToolController(main.GetEngine(), vesk::qt::ToolWindowUrl(windowFile), edits, main.GetPlayer(),
                             cutCode, main.GetQmlObject(), true)
    {
    }
    // Left empty so that the behaviour under test comes from the base class and the window, with
    // no connections added by the probe.
    void Connect_() override {}

    using EditToolController::ApplyChange;
    using EditToolController::BeginEdit;
    using EditToolController::SetBarInputs;
    using EditToolController::SetBeatInputs;
    using EditToolController::SetInShiftMin;

    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(GetQmlObject()); }
};

// The index is a position in the list of beats, not a beat number: in the lead-in bar, which shows
// only beats 3 and 4, beat 4 has index 1.
struct Picked {
    int row = -1;
    std::vector<std::string> beats;
    int index = -1;
    bool operator==(const Picked&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Picked& picked)
{
    out << "row " << picked.row << " beats";
    for (const std::string& shown : picked.beats)
        out << ' ' << shown;
    return out << " at " << picked.index;
}

// Reads what the user would see in one pair of pickers, so that row, offered beats and chosen beat
// are compared as one value.
Picked PickedIn(QQuickWindow* window, const char* barPicker, const char* beatPicker)
{
    QObject* bars = tools_test::Picker(window, barPicker);
    QObject* beats = tools_test::Picker(window, beatPicker);
    Picked picked{bars->property(BarAndBeatPanelNames::kCurrentIndex).toInt(),
                  {},
                  beats->property(BarAndBeatPanelNames::kCurrentIndex).toInt()};
    QVariant model = beats->property(BarAndBeatPanelNames::kModel);
    // A list set from QML script can arrive wrapped in a QJSValue, on which toList would give
    // nothing; it is unwrapped to a plain variant first.
    if (model.canConvert<QJSValue>())
        model = model.value<QJSValue>().toVariant();
    for (const QVariant& shown : model.toList())
        picked.beats.push_back(shown.toString().toStdString());
    return picked;
}

class EditToolBase : public testing::Test {
protected:
    EditToolBase()
        : session_(LeadInShow())
    {
    }

    EditController* Edits() { return session_.Main().GetEditController(); }
    // Every call opens another tool on the same session. The tool uses the session's engine,
    // player and edit controller, so it must be gone before the session; a local in the test body
    // is, because the fixture is destroyed later.
    std::unique_ptr<ProbeTool> Probe(const char* windowFile = "CutTool.qml")
    {
        return std::make_unique<ProbeTool>(session_.Main(), windowFile, Edits());
    }

    ToolWindowSession session_;
};

struct PickerCase {
    const char* name;
    TL::BarsBeats in, out;
    Picked inPicked, outPicked;
};

// GoogleTest finds this through the namespace of PickerCase and prints the name in place of the
// bytes of the struct.
void PrintTo(const PickerCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditToolPickers : public EditToolBase, public testing::WithParamInterface<PickerCase> {};

TEST_P(EditToolPickers, ShowTheChosenBarsAndBeats)
{
    const PickerCase& c = GetParam();
    const auto tool = Probe();
    // Bars are set before beats because a beat's index depends on the row: beat 4 is index 1 in
    // row 0 but index 3 in a whole bar.
    tool->SetBarInputs(c.in, c.out);
    tool->SetBeatInputs(c.in, c.out);

    EXPECT_EQ(PickedIn(tool->Window(), BarAndBeatPanelNames::kInBarInput, BarAndBeatPanelNames::kInBeatInput),
              c.inPicked);
    EXPECT_EQ(
        PickedIn(tool->Window(), BarAndBeatPanelNames::kOutBarInput, BarAndBeatPanelNames::kOutBeatInput),
        c.outPicked);
}

// The bar list rows: "3" (beats 3 and 4 only), "4", "5", "6".
const std::vector<std::string> leadInBeats{"3", "4"};
const std::vector<std::string> wholeBar{"1", "2", "3", "4"};

// Two cases are not plain lookups. With the in position at bar 5 beat 2 and the out position at
// bar 4 beat 1, the out bar stays on row 1 but its beat takes the in beat's index, 1 and not 0.
// Bars 1 and 2 are not in the list, so both pickers fall back to row 0 and its first beat.
INSTANTIATE_TEST_SUITE_P(
    BeatIndexRule, EditToolPickers,
    testing::Values(
        PickerCase{"LeadInBeatIsTheFirstOfRow0",
                   BarBeat("3", 3),
                   BarBeat("3", 4),
                   {0, leadInBeats, 0},
                   {0, leadInBeats, 1}},
        PickerCase{
            "FromRow0ToALaterBar", BarBeat("3", 4), BarBeat("5", 2), {0, leadInBeats, 1}, {2, wholeBar, 1}},
        PickerCase{"LaterBars", BarBeat("4", 3), BarBeat("6", 4), {1, wholeBar, 2}, {3, wholeBar, 3}},
        PickerCase{"OutBeforeInShowsTheInBeat",
                   BarBeat("5", 2),
                   BarBeat("4", 1),
                   {2, wholeBar, 1},
                   {1, wholeBar, 1}},
        PickerCase{"BarBeforeTheStartShowsRow0",
                   BarBeat("1", 2),
                   BarBeat("2", 1),
                   {0, leadInBeats, 0},
                   {0, leadInBeats, 0}}),
    [](const testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.name); });

TEST_F(EditToolBase, SuggestsTheNewEventsIdWhenTheInPositionChangesButKeepsAnEditedEventsId)
{
    // The id is asked for at bar 6 while the tool below stands in bar 4, so the test relies on the
    // editor suggesting the same id for both places.
    const std::string suggestion =
        session_.Player().GetChangeLogEditor()->GetSuggestedEventIdAtTick(5 * bar, cutCode);
    ASSERT_NE(suggestion, "E1");

    const auto creating = Probe();
    creating->SetBarInputs(BarBeat("4", 1), BarBeat("5", 1));
    creating->SetBeatInputs(BarBeat("4", 1), BarBeat("5", 1));
    EXPECT_EQ(creating->Window()->property(EditToolNames::kEventId).toString().toStdString(), suggestion);
    // The suggestion does not differ between the two in positions, so the field is emptied first;
    // only then does finding the id again show that picking a beat wrote it.
    creating->Window()->setProperty(EditToolNames::kEventId, QString());
    tools_test::PickBeat(creating->Window(), BarAndBeatPanelNames::kInBeatInput, 2);
    EXPECT_EQ(creating->Window()->property(EditToolNames::kEventId).toString().toStdString(), suggestion);

    const auto editing = Probe();
    // BeginEdit comes before the inputs are set, so that the position changes that follow already
    // find the tool editing E1 and leave its id alone.
    editing->BeginEdit(CL::Cut(4 * bar, 5 * bar, "E1", 0));
    editing->SetBarInputs(BarBeat("5", 1), BarBeat("6", 1));
    editing->SetBeatInputs(BarBeat("5", 1), BarBeat("6", 1));
    tools_test::PickBeat(editing->Window(), BarAndBeatPanelNames::kInBeatInput, 3);
    EXPECT_EQ(editing->Window()->property(EditToolNames::kEventId).toString(), "E1");
    EXPECT_TRUE(editing->Window()->property(EditToolNames::kIsEdit).toBool());
}

// The bound is the tick minus the lead-in tick, 4800: 4896 gives 96. For 4700 an unsigned
// subtraction would wrap to 4294967196, so the expected result is 0.
TEST_F(EditToolBase, TheShiftsLowerBoundIsTheDistanceFromTheLeadInBeatAndNeverWraps)
{
    const auto tool = Probe("CaesuraTool.qml");
    const struct {
        uint32_t tick;
        int minimum;
    } cases[] = {{leadInTick + 96, 96}, {leadInTick, 0}, {leadInTick - 100, 0}};
    for (const auto& c : cases) {
        tool->SetInShiftMin(c.tick);
        EXPECT_EQ(tool->Window()->property(ToolWindowNames::kInShiftMin).toInt(), c.minimum) << c.tick;
    }

    // Song 2 is loaded before the second tool is made. With no lead-in beat to measure from, tick
    // 96 gives 0 and not 96.
    session_.Player().LoadSong("2");
    const auto withoutLeadIn = Probe("CaesuraTool.qml");
    withoutLeadIn->SetInShiftMin(96);
    EXPECT_EQ(withoutLeadIn->Window()->property(ToolWindowNames::kInShiftMin).toInt(), 0);
}

TEST_F(EditToolBase, WithoutAnEditControllerNothingIsApplied)
{
    // The null controller stands for a window where editing is not available. Both calls must
    // return false, and E1 must still start at 7680.
    ProbeTool probe(session_.Main(), "CutTool.qml", nullptr);

    EXPECT_FALSE(probe.AddEvent(CL::Cut(5 * bar, 6 * bar, "E9", 0)));
    EXPECT_FALSE(probe.EditEventStartEndValues(CL::Cut(4 * bar, 5 * bar, "E1", 0), 3 * bar, 5 * bar));
    EXPECT_EQ(session_.StoredEvent("E9"), nullptr);
    EXPECT_EQ(session_.StoredEvent("E1")->start(), 4 * bar);
}

TEST_F(EditToolBase, AToolKeepsItsOwnCopyOfTheEditedEvent)
{
    const auto tool = Probe();
    {
        // The event is destroyed at the end of this block, before the tool is asked for it, so a
        // tool that kept only a pointer or reference would read a dead object.
        const CL::Cut opened(4 * bar, 5 * bar, "E1", 0);
        tool->BeginEdit(opened);
    }
    ASSERT_NE(tool->GetEditedEvent(), nullptr);
    EXPECT_EQ(tool->GetEditedEvent()->EventId(), "E1");
    EXPECT_EQ(tool->GetEditedEvent()->start(), 4 * bar);
}

// Another song was loaded while the tool's window was open (an attacca, an OSC or MIDI command):
// OK is refused, the change log stays as it was.
TEST_F(EditToolBase, ApplyingAfterTheSongChangedIsRefusedAndChangesNothing)
{
    // Both tools are made while song 1 is loaded, one for a new event and one for E1, because
    // adding and changing are refused separately after the song changes.
    const auto creating = Probe();
    const auto changing = Probe();
    changing->BeginEdit(CL::Cut(4 * bar, 5 * bar, "E1", 0));
    QSignalSpy errors(creating.get(), &EditToolController::error);
    QSignalSpy changeErrors(changing.get(), &EditToolController::error);
    QSignalSpy updates(changing.get(), &EditToolController::valuesUpdated);

    session_.Player().LoadSong("2");
    EXPECT_FALSE(creating->AddEvent(CL::Cut(5 * bar, 6 * bar, "E9", 0)));
    // Stays false both when the step is never run and when it runs and is refused; the test
    // accepts either, as long as valuesUpdated is not sent.
    bool applied = false;
    changing->ApplyChange({[&](const cmn::VeskEvent& event) {
        applied = changing->EditEventStartEndValues(event, 3 * bar, 5 * bar);
        return applied;
    }});

    EXPECT_FALSE(applied);
    EXPECT_EQ(updates.count(), 0);
    for (const QSignalSpy* spy : {&errors, &changeErrors}) {
        // Exactly one error per tool: the signal's first argument is the message and its second
        // the title.
        ASSERT_EQ(spy->count(), 1);
        EXPECT_EQ(spy->at(0).at(1).value<std::string>(), "Edit Failed");
        EXPECT_NE(spy->at(0).at(0).value<std::string>().find("another song was loaded"), std::string::npos);
    }
    // E1 belongs to song 1, so that song is loaded again before the stored events are looked up.
    session_.Player().LoadSong("1");
    EXPECT_EQ(session_.StoredEvent("E9"), nullptr);
    EXPECT_EQ(session_.StoredEvent("E1")->start(), 4 * bar);
    EXPECT_FALSE(session_.Main().NeedsSave());
}

// A change is made part by part, up to the first part the editor refuses; the main window's
// refresh (valuesUpdated) follows when any part was made.
TEST_F(EditToolBase, AChangeStopsAtItsFirstRefusedPartAndRefreshesWhenAPartWasMade)
{
    struct Case {
        const char* name;
        uint32_t start, end;
        // The second part sets the cut's count, or a text, which a cut has not.
        bool textValue;
        uint32_t storedStart;
        int storedCount;
        int refreshes, failures;
    };
    // An empty range, 9600 to 9600, is refused, and the single failure shows that the second part
    // was not tried. In the second case the move to 5760 stays although the text is refused, so
    // there is one refresh and one failure. In the last case both parts are made, and E1 ends at
    // start 6240 with count 3.
    const Case cases[] = {
        {"the start and end refused", 5 * bar, 5 * bar, false, 4 * bar, 0, 0, 1},
        {"the value refused after the move", 3 * bar, 5 * bar, true, 3 * bar, 0, 1, 1},
        {"both made", 3 * bar + beat, 5 * bar, false, 3 * bar + beat, 3, 1, 0},
    };
    // The cases share one stored E1 and must run in this order: the first expects the original
    // start, 7680, and the third begins from the 5760 left by the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tool = Probe();
        // Opened on the event as it is stored now, since an earlier case may have moved it.
        tool->BeginEdit(*session_.StoredEvent("E1"));
        // As the main window follows a tool opened on an edit.
        QObject::connect(tool.get(), &EditToolController::valuesUpdated, &session_.Main(),
                         &vesk::qt::MusicalMainController::onEditValueUpdated);
        QSignalSpy refreshes(tool.get(), &EditToolController::valuesUpdated);
        // Watches the shared edit controller and not the tool, because here the editor refuses the
        // part. The spies are made anew for each case, so their counts start at 0.
        QSignalSpy failures(Edits(), &EditController::error);

        tool->ApplyChange(
            {[&](const cmn::VeskEvent& cut) { return tool->EditEventStartEndValues(cut, c.start, c.end); },
             [&](const cmn::VeskEvent& cut) {
                 return c.textValue ? tool->EditEventStringValue(cut, "Coda")
                                    : tool->EditEventIntValue(cut, 3);
             }});

        const auto stored = session_.StoredEvent("E1");
        EXPECT_EQ(stored->start(), c.storedStart);
        EXPECT_EQ(stored->int_value(), c.storedCount);
        EXPECT_EQ(refreshes.count(), c.refreshes);
        EXPECT_EQ(failures.count(), c.failures);
        tools_test::TakeDialogs();
    }
}

} // namespace
