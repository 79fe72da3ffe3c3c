#pragma once

// Names in AboutWindow.qml that C++ callers use.

#include <QObject>

namespace vesk::qt::AboutWindowNames {

inline constexpr char kVersion[] = "version";
inline constexpr char kVersionIdentifier[] = "versionIdentifier";
inline constexpr char kLogoSource[] = "logoSource";

// Signals, as connect and QSignalSpy take them.
inline const char* const kAcknowledgementsClicked = SIGNAL(acknowledgementsClicked());

} // namespace vesk::qt::AboutWindowNames
