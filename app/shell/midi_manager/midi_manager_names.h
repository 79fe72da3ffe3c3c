#pragma once

// Names in MidiManager.qml that MidiManagerController uses.

#include <QObject>

namespace vesk::qt::MidiManagerNames {

inline constexpr char kCommandColumnObject[] = "commandColumnObject";
inline constexpr char kSourceModel[] = "sourceModel";
inline constexpr char kSourceIndex[] = "sourceIndex";
inline constexpr char kSourceStatus[] = "sourceStatus";

// Signals, as connect and QSignalSpy take them.
inline const char* const kSourceSelected = SIGNAL(sourceSelected(int));

} // namespace vesk::qt::MidiManagerNames
