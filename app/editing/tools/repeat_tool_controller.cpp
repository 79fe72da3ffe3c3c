/*
 * Fits the shared region tool to repeats. The constructor gives the base the window file, the kind
 * and the event code; after that the slots only forward what the window sends to Open, Create,
 * OpenOnEvent or Change. The base turns bars and beats into ticks and relies on BuildEvent here
 * for the event itself.
 */
#include "tools/repeat_tool_controller.h"

#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// The name must agree with the slot names below, as "Repeat" gives "onRepeatCreationRequest";
// false means the requests carry two bar texts, two beat numbers and a count.
constexpr RegionToolKind kRepeatKind{"Repeat", false, RegionValue::Integer};

} // namespace

RepeatToolController::RepeatToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                           EditController* editController, QObject* parent)
    : RegionToolController(engine, "RepeatTool.qml", kRepeatKind, std::move(player), editController,
                           CL::Repeat::evt_code, parent)
{
}

void RepeatToolController::onRepeatButtonClicked(TL::BarsBeats startBarsBeats, TL::BarsBeats endBarsBeats)
{
    Open(startBarsBeats, endBarsBeats);
}

void RepeatToolController::onRepeatCreationRequest(QString startBar, int startBeat, QString endBar,
                                                   int endBeat, int count)
{
    Create(startBar, startBeat, endBar, endBeat, count);
}

void RepeatToolController::onRepeatEdit(cmn::VeskEvent* veskEvent)
{
    OpenOnEvent(veskEvent);
}

void RepeatToolController::onRepeatChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                                 int count)
{
    Change(startBar, startBeat, endBar, endBeat, count);
}

void RepeatToolController::onRepeatToolClosing()
{
    emit repeatToolClosing();
}

std::unique_ptr<cmn::VeskEvent> RepeatToolController::BuildEvent(uint32_t start, uint32_t end,
                                                                 const std::string& eventId, int count) const
{
    return std::make_unique<CL::Repeat>(start, end, eventId, count);
}

} // namespace vesk::qt
