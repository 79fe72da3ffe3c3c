#pragma once

// Names in ChangelogManagerWindow.qml that ChangelogManagerController uses.

#include <QObject>

namespace vesk::qt::ChangelogManagerWindowNames {

inline constexpr char kLocalModel[] = "localModel";
inline constexpr char kServerModel[] = "serverModel";
inline constexpr char kServerListFailure[] = "serverListFailure";

// Signals, as connect and QSignalSpy take them.
inline const char* const kLoadSelectedLocal = SIGNAL(loadSelectedLocal(int));
inline const char* const kLoadSelectedServer = SIGNAL(loadSelectedServer(int));

} // namespace vesk::qt::ChangelogManagerWindowNames
