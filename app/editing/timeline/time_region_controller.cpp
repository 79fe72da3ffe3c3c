/*
 * Creates a region's item, wires its drag, double click and scale, and places it. Place serves
 * both the first placing and later reuse: the remembered width and kind let it skip writes, and
 * placed_ forces them the first time, when nothing has been written yet.
 */
#include "timeline/time_region_controller.h"

#include "timeline/region_kind.h"
#include "timeline/time_region_names.h"
#include "timeline/timeline_item_documents.h"
#include "timeline/vesk_event_item_names.h"

namespace vesk::qt {

using namespace TimeRegionNames;

TimeRegionController::TimeRegionController(const cmn::VeskEvent* event, bool editable, unsigned basePosition,
                                           unsigned baseWidth, int kind, QQmlEngine* engine,
                                           QQuickItem* parentItem)
    : VeskEventController(event, editable, engine, TimelineItemDocument("TimeRegion.qml"), parentItem)
    , kind_(kind)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    connect(item, kDragged, this, SLOT(Dragged_(int, int, bool, bool)));
    connect(item, VeskEventItemNames::kDoubleClicked, this, SLOT(DoubleClicked_()));
    // Signal to signal: the scale reaches the item as its own viewScaleSet signal, not as a
    // property write.
    connect(this, SIGNAL(SetViewScale(double)), item, kViewScaleSet);
    // kind_ already equals kind here, so the colour is written only because placed_ is still
    // false.
    Place(basePosition, baseWidth, kind);
}

// Writes only what changed; the item keeps its right handle at the edge as it moves or widens.
void TimeRegionController::Place(unsigned basePosition, unsigned baseWidth, int kind)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    if (!placed_ || baseWidth != baseWidth_)
        item->setProperty(kBaseWidth, baseWidth);
    item->setProperty(VeskEventItemNames::kBasePosition, basePosition);
    if (!placed_ || kind != kind_)
        item->setProperty(kBaseColor, RegionColor(kind));
    kind_ = kind;
    baseWidth_ = baseWidth;
    placed_ = true;
}

} // namespace vesk::qt
