/*
 * Builds the item of one glyph: the base constructor gets the QML document, the shared helper
 * wires signals and position, and the glyph's own two properties follow if there is an item.
 */
#include "timeline/time_line_glyph_controller.h"

#include "timeline/single_point_item.h"
#include "timeline/time_line_glyph_names.h"
#include "timeline/timeline_item_documents.h"

namespace vesk::qt {

using namespace TimeLineGlyphNames;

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
    item->setProperty(kEnableOsc, oscEnabled);
    // An empty path is not written, so the item keeps the glyphPath it started with.
    if (!glyphPath.isEmpty())
        item->setProperty(kGlyphPath, glyphPath);
}

} // namespace vesk::qt
