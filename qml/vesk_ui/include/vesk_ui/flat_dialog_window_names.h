#pragma once

// Names in FlatDialogWindow.qml that C++ callers use.

#include <QObject>

namespace vesk::qt::FlatDialogWindowNames {

inline constexpr char kTitle[] = "title";
inline constexpr char kText[] = "text";
inline constexpr char kType[] = "type";
inline constexpr char kShowCheckbox[] = "showCheckbox";

// Signals, as connect and QSignalSpy take them.
inline const char* const kAccepted = SIGNAL(accepted());
inline const char* const kCheckboxConfirmed = SIGNAL(checkboxConfirmed());

} // namespace vesk::qt::FlatDialogWindowNames
