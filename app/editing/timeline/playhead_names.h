#pragma once

// Names in Playhead.qml that TimelineController uses.

namespace vesk::qt::PlayheadNames {

inline constexpr char kViewScale[] = "viewScale";
inline constexpr char kBasePos[] = "basePos";

} // namespace vesk::qt::PlayheadNames
