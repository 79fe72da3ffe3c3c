/*
 * Fits the shared region tool to transpositions. The window's requests arrive in slots found by
 * name and go on to the base's Create or Change, with the half steps in the place of the count.
 * The base works out the tick range and gets the finished event from BuildEvent.
 */
#include "tools/transpose_tool_controller.h"

#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// Renaming the kind means renaming the slots with it: "Transpose" gives
// "onTransposeCreationRequest". Integer means that the event keeps the window's number as it is.
constexpr RegionToolKind kTransposeKind{"Transpose", false, RegionValue::Integer};

} // namespace

TransposeToolController::TransposeToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                                 EditController* editController, QObject* parent)
    : RegionToolController(engine, "TransposeTool.qml", kTransposeKind, std::move(player), editController,
                           CL::Transpose::evt_code, parent)
{
}

void TransposeToolController::onTransposeButtonClicked(TL::BarsBeats startBarsBeats,
                                                       TL::BarsBeats endBarsBeats)
{
    Open(startBarsBeats, endBarsBeats);
}

void TransposeToolController::onTransposeCreationRequest(QString startBar, int startBeat, QString endBar,
                                                         int endBeat, int count)
{
    Create(startBar, startBeat, endBar, endBeat, count);
}

void TransposeToolController::onTransposeEdit(cmn::VeskEvent* veskEvent)
{
    OpenOnEvent(veskEvent);
}

void TransposeToolController::onTransposeChangeRequest(QString startBar, int startBeat, QString endBar,
                                                       int endBeat, int count)
{
    Change(startBar, startBeat, endBar, endBeat, count);
}

void TransposeToolController::onTransposeToolClosing()
{
    emit transposeToolClosing();
}

std::unique_ptr<cmn::VeskEvent> TransposeToolController::BuildEvent(uint32_t start, uint32_t end,
                                                                    const std::string& eventId,
                                                                    int halfSteps) const
{
    // The half steps are a signed int and are not clamped or converted here, so -3 is handed to
    // the event as -3.
    return std::make_unique<CL::Transpose>(start, end, eventId, halfSteps);
}

} // namespace vesk::qt
