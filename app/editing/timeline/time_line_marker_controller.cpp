/*
 * Creates a marker's item and lets the timeline reuse it later for another place. The label's
 * visibility is mirrored in visibleLabel_, so changes to it have to go through SetVisibleLabel; a
 * direct write to the property would leave the two out of step.
 */
#include "timeline/time_line_marker_controller.h"

#include <QString>

#include "timeline/single_point_item.h"
#include "timeline/time_line_marker_names.h"
#include "timeline/timeline_item_documents.h"
#include "timeline/vesk_event_item_names.h"

namespace vesk::qt {

using namespace TimeLineMarkerNames;

TimeLineMarkerController::TimeLineMarkerController(const cmn::VeskEvent* event, bool editable,
                                                   const std::string& label, unsigned basePosition,
                                                   QQmlEngine* engine, QQuickItem* parentItem)
    : VeskEventController(event, editable, engine, TimelineItemDocument("TimeLineMarker.qml"), parentItem)
{
    if (QObject* item = GetQmlObject())
        item->setProperty(kLabelText, QString::fromStdString(label));
    ConnectSinglePointItem(*this, basePosition);
}

void TimeLineMarkerController::Place(const std::string& label, unsigned basePosition)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    item->setProperty(kLabelText, QString::fromStdString(label));
    item->setProperty(VeskEventItemNames::kBasePosition, basePosition);
    // Thinning may have hidden the old label. The last label of a lane gets no verdict from
    // ThinLabels, so it would stay hidden without this.
    SetVisibleLabel(true);
}

// Written only when it changes: every move of the view thins the lane's labels again.
void TimeLineMarkerController::SetVisibleLabel(bool visible)
{
    if (visible == visibleLabel_)
        return;
    visibleLabel_ = visible;
    if (QObject* item = GetQmlObject())
        item->setProperty(kVisibleLabel, visible);
}

} // namespace vesk::qt
