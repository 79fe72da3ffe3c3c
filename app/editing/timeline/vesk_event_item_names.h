#pragma once

// Names that every event item of the timeline (TimeRegion.qml, TimeLineCaesura.qml,
// TimeLineGlyph.qml, TimeLineMarker.qml) has and its controllers use.

#include <QObject>

namespace vesk::qt::VeskEventItemNames {

inline constexpr char kEditable[] = "editable";
inline constexpr char kSelected[] = "selected";
inline constexpr char kBasePosition[] = "basePosition";
inline constexpr char kViewScale[] = "viewScale";

// Signals, as connect and QSignalSpy take them.
inline const char* const kClicked = SIGNAL(clicked());
inline const char* const kDoubleClicked = SIGNAL(doubleClicked());

} // namespace vesk::qt::VeskEventItemNames
