#pragma once

// Names in EditTool.qml that C++ callers use.

#include <QObject>

namespace vesk::qt::EditToolNames {

inline constexpr char kIsEdit[] = "isEdit";
inline constexpr char kEventId[] = "eventId";

// Signals, as connect and QSignalSpy take them.
inline const char* const kInBarChanged = SIGNAL(inBarChanged());
inline const char* const kInBeatChanged = SIGNAL(inBeatChanged());

} // namespace vesk::qt::EditToolNames
