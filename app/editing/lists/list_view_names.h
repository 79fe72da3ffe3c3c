#pragma once

// Names that every list view of the edit panel (SongListView.qml, EventListView.qml,
// MarkerListView.qml) has and ListItemController uses.

namespace vesk::qt::ListViewNames {

inline constexpr char kModel[] = "model";
inline constexpr char kCurrentIndex[] = "currentIndex";

} // namespace vesk::qt::ListViewNames
