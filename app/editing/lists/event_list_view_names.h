#pragma once

// Names in EventListView.qml that EventListController uses.

#include <QObject>

namespace vesk::qt::EventListViewNames {

// Signals, as connect and QSignalSpy take them.
inline const char* const kCurrentItemChanged = SIGNAL(currentItemChanged(int));
inline const char* const kEditSelectedItem = SIGNAL(editSelectedItem());

} // namespace vesk::qt::EventListViewNames
