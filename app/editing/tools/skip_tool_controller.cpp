/*
 * Fits the shared region tool to skips, whose window sends two bars and two beats as variants and
 * no number. The slots unpack the variants before handing them to the base's Create or Change, and
 * BuildEvent turns the resulting tick range into a fermata.
 */
#include "tools/skip_tool_controller.h"

#include "vesk_core/events.h"

namespace vesk::qt {

namespace {

// True selects requests of four variants, which is why the request slots below take QVariant and
// no count.
constexpr RegionToolKind kSkipKind{"Skip", true, RegionValue::None};

} // namespace

SkipToolController::SkipToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                       EditController* editController, QObject* parent)
    : RegionToolController(engine, "SkipTool.qml", kSkipKind, std::move(player), editController,
                           CL::Fermata::evt_code, parent)
{
}

void SkipToolController::onSkipButtonClicked(TL::BarsBeats startBarsBeats, TL::BarsBeats endBarsBeats)
{
    Open(startBarsBeats, endBarsBeats);
}

void SkipToolController::onSkipCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar,
                                               QVariant endBeat)
{
    // QVariant::toInt yields 0 when a value does not convert; the final 0 fills the number that
    // this kind lacks.
    Create(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt(), 0);
}

void SkipToolController::onSkipEdit(cmn::VeskEvent* veskEvent)
{
    OpenOnEvent(veskEvent);
}

void SkipToolController::onSkipChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar,
                                             QVariant endBeat)
{
    Change(startBar.toString(), startBeat.toInt(), endBar.toString(), endBeat.toInt(), 0);
}

void SkipToolController::onSkipToolClosing()
{
    emit skipToolClosing();
}

std::unique_ptr<cmn::VeskEvent> SkipToolController::BuildEvent(uint32_t start, uint32_t end,
                                                               const std::string& eventId, int) const
{
    return std::make_unique<CL::Fermata>(start, end, eventId, 0);
}

} // namespace vesk::qt
