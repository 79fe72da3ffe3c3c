#pragma once

// Names in OutputPathsWindow.qml that OutputPathsManagerController uses.

#include <QObject>

namespace vesk::qt::OutputPathsWindowNames {

inline constexpr char kModel[] = "model";
inline constexpr char kDeviceList[] = "deviceList";
inline constexpr char kCurrentIndex[] = "currentIndex";

// Signals, as connect and QSignalSpy take them.
inline const char* const kCreatePathRequest = SIGNAL(createPathRequest(QString, QString));
inline const char* const kChangePathRequest = SIGNAL(changePathRequest(QString, QString));
inline const char* const kDeleteOutputPath = SIGNAL(deleteOutputPath());
inline const char* const kCloseWindow = SIGNAL(closeWindow());

} // namespace vesk::qt::OutputPathsWindowNames
