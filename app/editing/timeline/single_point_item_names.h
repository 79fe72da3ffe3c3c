#pragma once

// Names that the event items of one point (TimeLineCaesura.qml, TimeLineGlyph.qml,
// TimeLineMarker.qml) have beyond those of every event item, used by ConnectSinglePointItem.

#include <QObject>

namespace vesk::qt::SinglePointItemNames {

// Signals, as connect and QSignalSpy take them.
inline const char* const kDragged = SIGNAL(dragged(int, int));

} // namespace vesk::qt::SinglePointItemNames
