#pragma once

// Names in MessageBox.qml that C++ callers use.

namespace vesk::qt::MessageBoxNames {

inline constexpr char kText[] = "text";

} // namespace vesk::qt::MessageBoxNames
