#include "tools/caesura_tool_controller.h"

#include <algorithm>
#include <cmath>

#include "interface.h"
#include "tools/bar_list_model.h"
#include "tools/tool_window.h"
#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// Names of the caesura window that this file reads or writes.
constexpr char inShiftProperty[] = "inShift";
constexpr char inShiftMinProperty[] = "inShiftMin";
constexpr char inShiftMaxProperty[] = "inShiftMax";
constexpr char inShiftEnabledProperty[] = "inShiftEnabled";

int CurrentIndex(const QObject* picker)
{
    return picker ? picker->property(currentIndexProperty).toInt() : -1;
}

// The tick `shift` ticks after `tick`, its fraction dropped.
uint32_t ShiftedTick(uint32_t tick, double shift)
{
    return static_cast<uint32_t>(std::max(0.0, std::floor(tick + shift)));
}

} // namespace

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
    connect(window, SIGNAL(changeCaesuraRequest(QVariant, QVariant, qreal)), this,
            SLOT(onCaesuraChangeRequest(QVariant, QVariant, double)));
    connect(window, SIGNAL(createCaesuraRequest(QVariant, QVariant, qreal)), this,
            SLOT(onCaesuraCreationRequest(QVariant, QVariant, double)));
    if (QObject* panel = FindInWindow("barAndBeatPanel"))
        connect(panel, SIGNAL(inBeatInputUpdateRequest(QVariant)), this,
                SLOT(onInBeatInputUpdateRequest(QVariant)));
    connect(window, SIGNAL(caesuraToolClosing()), this, SLOT(onCaesuraToolClosing()));
}

void CaesuraToolController::UpdateShiftInputs()
{
    QObject* window = GetQmlObject();
    if (!window)
        return;
    const BarListModel& bars = GetBarListModel();
    const int barIndex = CurrentIndex(FindInWindow(inBarPickerName));
    const int beatIndex = CurrentIndex(FindInWindow(inBeatPickerName));
    if (barIndex < 0 || beatIndex < 0 || barIndex >= bars.rowCount()) {
        window->setProperty(inShiftEnabledProperty, false);
        return;
    }
    const QString bar = bars.GetBarLabel(barIndex);
    const QList<uint> beats = bars.GetBeatNumbers(barIndex);
    if (beatIndex >= beats.size())
        return;
    const uint beat = beats.at(beatIndex);
    const uint32_t tick = TickOf(bar, static_cast<int>(beat));

    const unsigned maxShift = GetPlayer().GetAvailableShiftAfterBarBeat(tick, true);
    window->setProperty(inShiftMaxProperty, maxShift);
    window->setProperty(inShiftEnabledProperty, maxShift != 0);

    const bool onLeadInBeat =
        bars.HasLeadInBeat() && bar == bars.GetLeadInBarLabel() && beat == bars.GetLeadInBeatNumber();
    const uint32_t leadInTick = bars.GetLeadInBeatTick();
    const uint32_t minShift =
        onLeadInBeat && GetMinStartTick() > leadInTick ? GetMinStartTick() - leadInTick : 0;
    window->setProperty(inShiftMinProperty, minShift);
    window->setProperty(inShiftProperty, minShift);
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
        UpdateShiftInputs();
        window->setProperty("visible", true);
    });
}

void CaesuraToolController::onCaesuraCreationRequest(QVariant bar, QVariant beat, double inShift)
{
    GuardToolSlot(*this, [&] {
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
        BeginEdit(*veskEvent);
        const uint32_t tick = GetEditedEvent()->start();
        const TL::BarsBeats barBeat = GetPlayer().GetBarBeatLeftByTick(tick);
        SetBarInputs(barBeat);
        SetBeatInputs(barBeat);
        // The bound first, so that the slider keeps the whole shift.
        window->setProperty(inShiftMaxProperty,
                            GetPlayer().GetAvailableShiftAfterBarBeat(barBeat.tick, true));
        window->setProperty(inShiftProperty, static_cast<double>(tick) - static_cast<double>(barBeat.tick));
        window->setProperty("visible", true);
    });
}

void CaesuraToolController::onCaesuraChangeRequest(QVariant bar, QVariant beat, double inShift)
{
    GuardToolSlot(*this, [&] {
        const uint32_t tick = ShiftedTick(StartTickOf(bar.toString(), beat.toInt()), inShift);
        ApplyChange([&](const cmn::VeskEvent& caesura) { EditEventStartEndValues(caesura, tick, tick); });
    });
}

void CaesuraToolController::onCaesuraToolClosing()
{
    emit caesuraToolClosing();
}

} // namespace vesk::qt
