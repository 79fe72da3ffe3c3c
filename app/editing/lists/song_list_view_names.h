#pragma once

// Names in SongListView.qml that SongListController uses.

#include <QObject>

namespace vesk::qt::SongListViewNames {

// Signals, as connect and QSignalSpy take them.
inline const char* const kItemClicked = SIGNAL(itemClicked(int));
inline const char* const kAttaccaStateChanged = SIGNAL(attaccaStateChanged(QString));

} // namespace vesk::qt::SongListViewNames
