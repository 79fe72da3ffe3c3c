/*
 * Fits the shared region tool to vamps. The slots forward the window's requests to the base, and
 * BuildEvent makes the event with its count. Unlike a plain whole number, a vamp's count also
 * needs a text for display, so ShowValue extends the base's version.
 */
#include "tools/vamp_tool_controller.h"

#include "tools/tool_window_names.h"
#include "vesk_core/events.h"

namespace vesk::qt {

using namespace ToolWindowNames;

namespace {

// Integer, since the count is stored unchanged, including the 0 that stands for an endless loop.
constexpr RegionToolKind kVampKind{"Vamp", false, RegionValue::Integer};

// A count of 4 gives "4", while 0 gives the infinity sign.
QString VampCountText(int count)
{
    return count == 0 ? QStringLiteral("\u221E") : QString::number(count);
}

} // namespace

VampToolController::VampToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                                       EditController* editController, QObject* parent)
    : RegionToolController(engine, "VampTool.qml", kVampKind, std::move(player), editController,
                           CL::Vamp::evt_code, parent)
{
}

void VampToolController::onVampButtonClicked(TL::BarsBeats startBarsBeats, TL::BarsBeats endBarsBeats)
{
    Open(startBarsBeats, endBarsBeats);
}

void VampToolController::onVampCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                               int count)
{
    Create(startBar, startBeat, endBar, endBeat, count);
}

void VampToolController::onVampEdit(cmn::VeskEvent* veskEvent)
{
    OpenOnEvent(veskEvent);
}

void VampToolController::onVampChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat,
                                             int count)
{
    Change(startBar, startBeat, endBar, endBeat, count);
}

void VampToolController::onVampToolClosing()
{
    emit vampToolClosing();
}

std::unique_ptr<cmn::VeskEvent> VampToolController::BuildEvent(uint32_t start, uint32_t end,
                                                               const std::string& eventId, int count) const
{
    return std::make_unique<CL::Vamp>(start, end, eventId, count);
}

void VampToolController::ShowValue(const cmn::VeskEvent& event)
{
    // The base writes the number first, then the display text is set on top; without a window
    // object the text is skipped.
    RegionToolController::ShowValue(event);
    if (QObject* window = GetQmlObject())
        window->setProperty(kValue, VampCountText(event.int_value()));
}

} // namespace vesk::qt
