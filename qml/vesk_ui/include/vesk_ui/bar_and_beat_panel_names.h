#pragma once

// Names in BarAndBeatPanel.qml that C++ callers use.

#include <QObject>

namespace vesk::qt::BarAndBeatPanelNames {

// The bar and beat pickers (combo boxes) and their properties.
inline constexpr char kInBarInput[] = "inBarInput";
inline constexpr char kInBeatInput[] = "inBeatInput";
inline constexpr char kOutBarInput[] = "outBarInput";
inline constexpr char kOutBeatInput[] = "outBeatInput";
inline constexpr char kModel[] = "model";
inline constexpr char kCurrentIndex[] = "currentIndex";
inline constexpr char kDisplayText[] = "displayText";

// Signals, as connect and QSignalSpy take them.
inline const char* const kInBeatInputUpdateRequest = SIGNAL(inBeatInputUpdateRequest(QVariant));
inline const char* const kOutBeatInputUpdateRequest = SIGNAL(outBeatInputUpdateRequest(QVariant));

} // namespace vesk::qt::BarAndBeatPanelNames
