#include "timeline/time_line_glyph_controller.h"

#include "timeline/single_point_item.h"
#include "timeline/timeline_item_documents.h"

namespace vesk::qt {

TimeLineGlyphController::TimeLineGlyphController(const cmn::VeskEvent* event, bool editable,
                                                 unsigned basePosition, QQmlEngine* engine,
                                                 QQuickItem* parentItem, const QString& glyphPath,
                                                 bool oscEnabled)
    : VeskEventController(event, editable, engine, TimelineItemDocument("TimeLineGlyph.qml"), parentItem)
{
    ConnectSinglePointItem(*this, basePosition);
    QObject* item = GetQmlObject();
    if (!item)
        return;
    item->setProperty("enableOsc", oscEnabled);
    if (!glyphPath.isEmpty())
        item->setProperty("glyphPath", glyphPath);
}

} // namespace vesk::qt
