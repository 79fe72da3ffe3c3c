#pragma once

// Names in TimeLineMarker.qml that TimeLineMarkerController uses.

namespace vesk::qt::TimeLineMarkerNames {

inline constexpr char kLabelText[] = "labelText";
inline constexpr char kVisibleLabel[] = "visibleLabel";

} // namespace vesk::qt::TimeLineMarkerNames
