/*
 * Drives the click window, whose list of click values depends on the region shown in its pickers.
 * Opening the window sets the pickers first and then refills the list, and the window can ask for
 * a refill itself through its update signal. Create and change requests arrive as bar labels and
 * beat numbers, are resolved to ticks and go on to the base class, which forwards them to the edit
 * controller.
 */
#include "tools/click_tool_controller.h"

#include <QVariantList>

#include <algorithm>

#include "interface.h"
#include "tools/click_tool_names.h"
#include "tools/tool_window.h"
#include "tools/tool_window_names.h"
#include "vesk_core/events.h"
#include "vesk_ui/bar_and_beat_panel_names.h"

namespace vesk::qt {

using namespace ClickToolNames;
using namespace BarAndBeatPanelNames;
using namespace ToolWindowNames;

namespace {

// Names of the click window that this file reads or writes.

} // namespace

// The final false leaves the beats made by click changes out of the bar list, so regions are
// picked on the song's own beats.
ClickToolController::ClickToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                         EditController* editController, QObject* parent)
    : EditToolController(engine, ToolWindowUrl("ClickTool.qml"), editController, std::move(player),
                         CL::Click::evt_code, parent, false)
{
}

void ClickToolController::Connect_()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    connect(window, kChangeClickRequest, this, SLOT(onClickChangeRequest(QString, int, QString, int, int)));
    connect(window, kCreateClickRequest, this, SLOT(onClickCreationRequest(QString, int, QString, int, int)));
    if (QObject* panel = FindInWindow(kBarAndBeatPanel)) {
        connect(panel, kInBeatInputUpdateRequest, this, SLOT(onInBeatInputUpdateRequest(QVariant)));
        connect(panel, kOutBeatInputUpdateRequest, this, SLOT(onOutBeatInputUpdateRequest(QVariant)));
    }
    connect(window, kUpdateAvailableClicks, this, SLOT(updateClicksModel()));
    connect(window, kClickToolClosing, this, SLOT(onClickToolClosing()));
}

// Works from the text the pickers display, not from their indexes. A missing picker gives tick 0,
// and a beat text that is no number counts as beat 0, for which TickOf returns the bar's first
// tick if the bar has no such beat.
uint32_t ClickToolController::PickedTick(const char* barPicker, const char* beatPicker) const
{
    const QObject* bar = FindInWindow(barPicker);
    const QObject* beat = FindInWindow(beatPicker);
    if (!bar || !beat)
        return 0;
    return TickOf(bar->property(kDisplayText).toString(), beat->property(kDisplayText).toInt());
}

std::vector<int> ClickToolController::GetAvailableClicks() const
{
    return GetPlayer().GetClickValues(PickedTick(kInBarInput, kInBeatInput),
                                      PickedTick(kOutBarInput, kOutBeatInput));
}

void ClickToolController::SetClickCountIndex(int clickValue)
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    const std::vector<int> clicks = GetAvailableClicks();
    const auto found = std::find(clicks.begin(), clicks.end(), clickValue);
    // The window wants a position, not a value: with allowed values 2, 3 and 4, a click value of 3
    // selects index 1. A value that is not in the list leaves the index as it was.
    if (found != clicks.end())
        window->setProperty(kClickCountIndex, static_cast<int>(found - clicks.begin()));
}

void ClickToolController::updateClicksModel()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    GuardToolSlot(*this, [&] {
        QVariantList values;
        for (const int value : GetAvailableClicks())
            values.append(value);
        window->setProperty(kClickCountModel, values);
        // Set after the model, since an index into the former list may not fit the new one.
        window->setProperty(kClickCountIndex, 0);
    });
}

void ClickToolController::onClickButtonClicked(TL::BarsBeats startBarsBeats, TL::BarsBeats endBarsBeats)
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    GuardToolSlot(*this, [&] {
        SetBarInputs(startBarsBeats, endBarsBeats);
        SetBeatInputs(startBarsBeats, endBarsBeats);
        // Has to follow the picker calls, because the allowed values are looked up from the bar
        // and beat texts now on display.
        updateClicksModel();
        window->setProperty("visible", true);
    });
}

void ClickToolController::onClickCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                 int count)
{
    GuardToolSlot(*this, [&] {
        // Only the start is raised to the song's start tick, since the lead-in beat may begin
        // before it: with that beat at 1440 and a start of 1500, the event starts at 1500.
        AddEvent(
            CL::Click(StartTickOf(startBar, startBeat), TickOf(endBar, endBeat), GetWindowEventId(), count));
    });
}

void ClickToolController::onClickEdit(cmn::VeskEvent* veskEvent)
{
    QObject* window = GetQmlObject();
    if (!window || !veskEvent)
        return;
    GuardToolSlot(*this, [&] {
        BeginEdit(*veskEvent);
        // Refers to the copy made by BeginEdit, which also marks the window as editing before the
        // pickers change.
        const cmn::VeskEvent& click = *GetEditedEvent();
        const TL::BarsBeats start = GetPlayer().GetBarBeatByTick(click.start(), false, true);
        const TL::BarsBeats end = GetPlayer().GetBarBeatByTick(click.end(), false, true);
        SetBarInputs(start, end);
        SetBeatInputs(start, end);
        updateClicksModel();
        // updateClicksModel has just selected index 0, so the event's own value can only be
        // restored after it. If the region no longer allows that value, the first one stays
        // selected.
        SetClickCountIndex(click.int_value());
        window->setProperty("visible", true);
    });
}

void ClickToolController::onClickChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                               int count)
{
    GuardToolSlot(*this, [&] {
        const uint32_t start = StartTickOf(startBar, startBeat);
        const uint32_t end = TickOf(endBar, endBeat);
        // The region is changed before the count, and ApplyChange stops at the first step that
        // fails, so a refused region leaves the count alone too. Both steps receive the same copy
        // of the event, taken when the window was opened.
        ApplyChange({[&](const cmn::VeskEvent& click) { return EditEventStartEndValues(click, start, end); },
                     [&](const cmn::VeskEvent& click) { return EditEventIntValue(click, count); }});
    });
}

void ClickToolController::onClickToolClosing()
{
    emit clickToolClosing();
}

} // namespace vesk::qt
