#pragma once

// Names in EditPanel.qml that EditController uses.

#include <QObject>

namespace vesk::qt::EditPanelNames {

inline constexpr char kMarkerListControl[] = "markerListControl";
inline constexpr char kEventListControl[] = "eventListControl";
inline constexpr char kSongListControl[] = "songListControl";
inline constexpr char kEditBarControl[] = "editBarControl";
inline constexpr char kLogVersionText[] = "logVersionText";

// Signals, as connect and QSignalSpy take them.
inline const char* const kMarkerSelected = SIGNAL(markerSelected(int));
inline const char* const kEditSelectedMarkerItem = SIGNAL(editSelectedMarkerItem());

} // namespace vesk::qt::EditPanelNames
