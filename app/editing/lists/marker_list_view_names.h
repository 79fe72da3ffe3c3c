#pragma once

// Names in MarkerListView.qml that MarkerListController uses.

#include <QObject>

namespace vesk::qt::MarkerListViewNames {

inline constexpr char kPassedIndex[] = "passedIndex";

// Signals, as connect and QSignalSpy take them.
inline const char* const kCurrentItemChanged = SIGNAL(currentItemChanged(int));

} // namespace vesk::qt::MarkerListViewNames
