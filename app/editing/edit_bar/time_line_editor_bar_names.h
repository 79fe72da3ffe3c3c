/*
 * Strings that tie C++ to the edit bar's QML item: the control names are read as properties
 * holding the buttons, the signal strings feed string-based connects. A mismatch with the QML
 * shows only at run time.
 */
#pragma once

// Names in TimeLineEditorBar.qml that TimelineEditController uses.

#include <QObject>

namespace vesk::qt::TimeLineEditorBarNames {

inline constexpr char kEditButtonControl[] = "editButtonControl";
inline constexpr char kDeleteButtonControl[] = "deleteButtonControl";
inline constexpr char kUndoButtonControl[] = "undoButtonControl";
inline constexpr char kRedoButtonControl[] = "redoButtonControl";
inline constexpr char kSaveControl[] = "saveControl";
inline constexpr char kShareControl[] = "shareControl";

// Signals, as connect and QSignalSpy take them.
inline const char* const kEditButton = SIGNAL(editButton());
// SIGNAL() puts a marker character before the signature, so these are not plain signal names.
inline const char* const kDeleteButton = SIGNAL(deleteButton());
inline const char* const kUndoButton = SIGNAL(undoButton());
inline const char* const kRedoButton = SIGNAL(redoButton());
inline const char* const kSaveButton = SIGNAL(saveButton());
inline const char* const kShareButton = SIGNAL(shareButton());

} // namespace vesk::qt::TimeLineEditorBarNames
