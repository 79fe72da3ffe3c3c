#pragma once

// Names in ClickTool.qml that ClickToolController uses.

#include <QObject>

namespace vesk::qt::ClickToolNames {

inline constexpr char kClickCountModel[] = "clickCountModel";
inline constexpr char kClickCountIndex[] = "clickCountIndex";

// Signals, as connect and QSignalSpy take them.
inline const char* const kChangeClickRequest = SIGNAL(changeClickRequest(QString, int, QString, int, int));
inline const char* const kCreateClickRequest = SIGNAL(createClickRequest(QString, int, QString, int, int));
inline const char* const kUpdateAvailableClicks = SIGNAL(updateAvailableClicks());
inline const char* const kClickToolClosing = SIGNAL(clickToolClosing());

} // namespace vesk::qt::ClickToolNames
