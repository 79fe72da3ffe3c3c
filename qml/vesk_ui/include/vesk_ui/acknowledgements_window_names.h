#pragma once

// Names in AcknowledgementsWindow.qml that C++ callers use.

namespace vesk::qt::AcknowledgementsWindowNames {

inline constexpr char kAcknowledgementText[] = "acknowledgementText";

} // namespace vesk::qt::AcknowledgementsWindowNames
