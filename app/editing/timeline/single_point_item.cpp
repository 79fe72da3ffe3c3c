/*
 * Shared wiring for the timeline items that stand at one point; without a QML item it does
 * nothing. The connections are made from strings, so mismatched signatures show up only at run
 * time.
 */
#include "timeline/single_point_item.h"

#include "timeline/single_point_item_names.h"
#include "timeline/vesk_event_controller.h"
#include "timeline/vesk_event_item_names.h"

namespace vesk::qt {

void ConnectSinglePointItem(VeskEventController& controller, unsigned basePosition)
{
    QObject* item = controller.GetQmlObject();
    if (!item)
        return;
    QObject::connect(item, VeskEventItemNames::kDoubleClicked, &controller, SLOT(DoubleClicked_()));
    QObject::connect(item, SinglePointItemNames::kDragged, &controller, SLOT(Dragged_(int, int)));
    item->setProperty(VeskEventItemNames::kBasePosition, basePosition);
}

} // namespace vesk::qt
