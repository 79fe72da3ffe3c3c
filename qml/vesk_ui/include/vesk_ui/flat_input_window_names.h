/*
 * Holds the property and signal names of one QML dialog as constants, so that C++ callers share a
 * single spelling.
 */
#pragma once

// Names in FlatInputWindow.qml that C++ callers use.

#include <QObject>

namespace vesk::qt::FlatInputWindowNames {

// These have to match the QML properties letter for letter. The compiler cannot check them, and
// QObject::setProperty with an unknown name merely adds a dynamic property and returns false.
inline constexpr char kTitle[] = "title";
inline constexpr char kText[] = "text";
inline constexpr char kType[] = "type";
inline constexpr char kValue[] = "value";
inline constexpr char kShowConfirmation[] = "showConfirmation";
inline constexpr char kConfirmationPreamble[] = "confirmationPreamble";
inline constexpr char kAcceptButtonText[] = "acceptButtonText";
inline constexpr char kCancelButtonText[] = "cancelButtonText";
inline constexpr char kNegateButtonText[] = "negateButtonText";
inline constexpr char kShowNegateButton[] = "showNegateButton";
inline constexpr char kShowInputField[] = "showInputField";

// Signals, as connect and QSignalSpy take them.
inline const char* const kAccepted = SIGNAL(accepted());
// SIGNAL puts a marker character before the signature, so these strings do not serve as plain
// method names.
inline const char* const kCancelled = SIGNAL(cancelled());
inline const char* const kNegated = SIGNAL(negated());

} // namespace vesk::qt::FlatInputWindowNames
