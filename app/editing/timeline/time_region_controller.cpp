#include "timeline/time_region_controller.h"

#include "timeline/region_kind.h"
#include "timeline/timeline_item_documents.h"

namespace vesk::qt {

TimeRegionController::TimeRegionController(const cmn::VeskEvent* event, bool editable, unsigned basePosition,
                                           unsigned baseWidth, int kind, QQmlEngine* engine,
                                           QQuickItem* parentItem)
    : VeskEventController(event, editable, engine, TimelineItemDocument("TimeRegion.qml"), parentItem)
    , kind_(kind)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    connect(item, SIGNAL(dragged(int, int, bool, bool)), this, SLOT(Dragged_(int, int, bool, bool)));
    connect(item, SIGNAL(doubleClicked()), this, SLOT(DoubleClicked_()));
    connect(this, SIGNAL(SetViewScale(double)), item, SIGNAL(viewScaleSet(double)));
    Place(basePosition, baseWidth, kind);
}

// Writes only what changed; the item keeps its right handle at the edge as it moves or widens.
void TimeRegionController::Place(unsigned basePosition, unsigned baseWidth, int kind)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    if (!placed_ || baseWidth != baseWidth_)
        item->setProperty("baseWidth", baseWidth);
    item->setProperty("basePosition", basePosition);
    if (!placed_ || kind != kind_)
        item->setProperty("baseColor", RegionColor(kind));
    kind_ = kind;
    baseWidth_ = baseWidth;
    placed_ = true;
}

} // namespace vesk::qt
