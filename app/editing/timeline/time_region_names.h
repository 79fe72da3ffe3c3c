#pragma once

// Names in TimeRegion.qml that TimeRegionController uses.

#include <QObject>

namespace vesk::qt::TimeRegionNames {

inline constexpr char kBaseWidth[] = "baseWidth";
inline constexpr char kBaseColor[] = "baseColor";

// Signals, as connect and QSignalSpy take them.
inline const char* const kDragged = SIGNAL(dragged(int, int, bool, bool));
inline const char* const kViewScaleSet = SIGNAL(viewScaleSet(double));

} // namespace vesk::qt::TimeRegionNames
