/*
 * Passes the caesura's QML document to the base constructor and then wires the item. The base has
 * to come first, since the wiring asks the controller for its item.
 */
#include "timeline/time_line_caesura_controller.h"

#include "timeline/single_point_item.h"
#include "timeline/timeline_item_documents.h"

namespace vesk::qt {

TimeLineCaesuraController::TimeLineCaesuraController(const cmn::VeskEvent* event, bool editable,
                                                     unsigned basePosition, QQmlEngine* engine,
                                                     QQuickItem* parentItem)
    : VeskEventController(event, editable, engine, TimelineItemDocument("TimeLineCaesura.qml"), parentItem)
{
    ConnectSinglePointItem(*this, basePosition);
}

} // namespace vesk::qt
