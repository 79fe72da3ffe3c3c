#include "timeline/single_point_item.h"

#include "timeline/vesk_event_controller.h"

namespace vesk::qt {

void ConnectSinglePointItem(VeskEventController& controller, unsigned basePosition)
{
    QObject* item = controller.GetQmlObject();
    if (!item)
        return;
    QObject::connect(item, SIGNAL(doubleClicked()), &controller, SLOT(DoubleClicked_()));
    QObject::connect(item, SIGNAL(dragged(int, int)), &controller, SLOT(Dragged_(int, int)));
    item->setProperty("basePosition", basePosition);
}

} // namespace vesk::qt
