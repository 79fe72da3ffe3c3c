/*
 * Drives the caesura window: a button click or an existing event fills the pickers and shows the
 * window, and the window's create and change requests come back as a bar, a beat and a shift that
 * become one tick. While the window is open, each usable change of the in pickers recomputes the
 * range of the shift.
 */
#include "tools/caesura_tool_controller.h"

#include <algorithm>

#include "interface.h"
#include "tools/bar_list_model.h"
#include "tools/caesura_tool_names.h"
#include "tools/tool_window.h"
#include "tools/tool_window_names.h"
#include "vesk_core/events.h"
#include "vesk_ui/bar_and_beat_panel_names.h"

namespace vesk::qt {

using namespace CaesuraToolNames;
using namespace BarAndBeatPanelNames;
using namespace ToolWindowNames;

namespace {

// Names of the caesura window that this file writes.

} // namespace

// The final true puts the beats made by click changes in the bar list, so a caesura can be placed
// on them.
CaesuraToolController::CaesuraToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                             EditController* editController, QObject* parent)
    : EditToolController(engine, ToolWindowUrl("CaesuraTool.qml"), editController, std::move(player),
                         CL::Caesura::evt_code, parent, true)
{
}

void CaesuraToolController::Connect_()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    connect(window, kChangeCaesuraRequest, this, SLOT(onCaesuraChangeRequest(QVariant, QVariant, double)));
    connect(window, kCreateCaesuraRequest, this, SLOT(onCaesuraCreationRequest(QVariant, QVariant, double)));
    // A caesura has one position, so only the in beat picker is connected.
    if (QObject* panel = FindInWindow(kBarAndBeatPanel))
        connect(panel, kInBeatInputUpdateRequest, this, SLOT(onInBeatInputUpdateRequest(QVariant)));
    connect(window, kCaesuraToolClosing, this, SLOT(onCaesuraToolClosing()));
}

// The base class calls this after a usable change of the in bar or beat; its own version does
// nothing.
void CaesuraToolController::UpdateShiftInputs()
{
    UpdateShiftWithinBeat();
}

void CaesuraToolController::onCaesuraButtonClicked(TL::BarsBeats barsBeats, uint32_t minStartTick)
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    GuardToolSlot(*this, [&] {
        SetMinStartTick(minStartTick);
        SetBarInputs(barsBeats);
        SetBeatInputs(barsBeats);
        SetInShiftMin(minStartTick);
        // Reads the pickers' current indexes and the minimum start tick, so it must follow the
        // calls that set them.
        UpdateShiftInputs();
        window->setProperty("visible", true);
    });
}

void CaesuraToolController::onCaesuraCreationRequest(QVariant bar, QVariant beat, double inShift)
{
    GuardToolSlot(*this, [&] {
        // The shift counts from the beat, so the floor is the lead-in beat's tick, which is 0 and
        // without effect when there is none. With that beat at 1440 and a minimum start of 1500,
        // the window's smallest shift is 60.
        const uint32_t tick =
            std::max(TickOf(bar.toString(), beat.toInt()), GetBarListModel().GetLeadInBeatTick());
        AddEvent(CL::Caesura(ShiftedTick(tick, inShift), GetWindowEventId(), 0));
    });
}

void CaesuraToolController::onCaesuraEdit(cmn::VeskEvent* veskEvent)
{
    QObject* window = GetQmlObject();
    if (!window || !veskEvent)
        return;
    GuardToolSlot(*this, [&] {
        // Must come before the pickers are set: it marks the window as editing, which keeps
        // inBarBeatChanged_ from replacing the event's id with a suggested one.
        BeginEdit(*veskEvent);
        const uint32_t tick = GetEditedEvent()->start();
        const TL::BarsBeats barBeat = GetPlayer().GetBarBeatLeftByTick(tick);
        SetBarInputs(barBeat);
        SetBeatInputs(barBeat);
        // The bound first, so that the slider keeps the whole shift.
        window->setProperty(kInShiftMax, GetPlayer().GetAvailableShiftAfterBarBeat(barBeat.tick, true));
        // Set after the pickers, because a picker change that reaches UpdateShiftWithinBeat puts
        // the shift back to its minimum. A caesura at tick 1500 on a beat at 1440 gives 60.
        window->setProperty(kInShift, static_cast<double>(tick) - static_cast<double>(barBeat.tick));
        window->setProperty("visible", true);
    });
}

void CaesuraToolController::onCaesuraChangeRequest(QVariant bar, QVariant beat, double inShift)
{
    GuardToolSlot(*this, [&] {
        const uint32_t tick = ShiftedTick(StartTickOf(bar.toString(), beat.toInt()), inShift);
        // A caesura has no length, so its start and end both move to the same tick.
        ApplyChange(
            {[&](const cmn::VeskEvent& caesura) { return EditEventStartEndValues(caesura, tick, tick); }});
    });
}

void CaesuraToolController::onCaesuraToolClosing()
{
    emit caesuraToolClosing();
}

} // namespace vesk::qt
