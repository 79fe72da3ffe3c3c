/*
 * Fits the cut window's requests to the general region tool. Each slot unpacks the QVariants sent
 * by QML into bar labels and beat numbers and hands them to a RegionToolController method, while
 * BuildEvent supplies the concrete CL::Cut.
 */
#include "tools/cut_tool_controller.h"

#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// RegionValue::None goes with the 0 that the create and change slots pass as their value.
constexpr RegionToolKind kCutKind{"Cut", true, RegionValue::None};

} // namespace

CutToolController::CutToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                     EditController* editController, QObject* parent)
    : RegionToolController(engine, "CutTool.qml", kCutKind, std::move(player), editController,
                           CL::Cut::evt_code, parent)
{
}

void CutToolController::onCutButtonClicked(TL::BarsBeats startBarsBeats, TL::BarsBeats endBarsBeats)
{
    Open(startBarsBeats, endBarsBeats);
}

void CutToolController::onCutCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar,
                                             QVariant endBeat)
{
    // QVariant::toInt gives 0 for a beat that is no number. The last 0 fills the value argument,
    // which BuildEvent ignores.
    Create(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt(), 0);
}

void CutToolController::onCutEdit(cmn::VeskEvent* veskEvent)
{
    OpenOnEvent(veskEvent);
}

void CutToolController::onCutChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar,
                                           QVariant endBeat)
{
    Change(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt(), 0);
}

void CutToolController::onCutToolClosing()
{
    emit cutToolClosing();
}

// The unnamed int is the region's value, unused here; the caller owns the returned event.
std::unique_ptr<cmn::VeskEvent> CutToolController::BuildEvent(uint32_t start, uint32_t end,
                                                              const std::string& eventId, int) const
{
    return std::make_unique<CL::Cut>(start, end, eventId, 0);
}

} // namespace vesk::qt
