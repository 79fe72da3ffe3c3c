/*
 * Fits the shared region tool to tempo scales. The slots and the base's Create and Change handle
 * the number as a whole percentage, and BuildEvent is the place here where a new event's
 * percentage becomes a factor.
 */
#include "tools/tempo_tool_controller.h"

#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// Percent tells the base that the window's number and the event's number differ in form, so a
// changed event needs the conversion too.
constexpr RegionToolKind kTempoKind{"Tempo", false, RegionValue::Percent};

} // namespace

TempoToolController::TempoToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                         EditController* editController, QObject* parent)
    : RegionToolController(engine, "TempoTool.qml", kTempoKind, std::move(player), editController,
                           CL::TempoScale::evt_code, parent)
{
}

void TempoToolController::onTempoButtonClicked(TL::BarsBeats startBarsBeats, TL::BarsBeats endBarsBeats)
{
    Open(startBarsBeats, endBarsBeats);
}

void TempoToolController::onTempoCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                 int count)
{
    // The count is the percentage and goes on unconverted; converting it here as well would scale
    // it twice, since BuildEvent does so.
    Create(startBar, startBeat, endBar, endBeat, count);
}

void TempoToolController::onTempoEdit(cmn::VeskEvent* veskEvent)
{
    OpenOnEvent(veskEvent);
}

void TempoToolController::onTempoChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                               int count)
{
    Change(startBar, startBeat, endBar, endBeat, count);
}

void TempoToolController::onTempoToolClosing()
{
    emit tempoToolClosing();
}

std::unique_ptr<cmn::VeskEvent> TempoToolController::BuildEvent(uint32_t start, uint32_t end,
                                                                const std::string& eventId, int percent) const
{
    // A window value of 80 is stored as the factor 0.8, and 100 as 1.0, which leaves the tempo
    // unchanged.
    return std::make_unique<CL::TempoScale>(start, end, eventId, FactorOfPercent(percent));
}

} // namespace vesk::qt
