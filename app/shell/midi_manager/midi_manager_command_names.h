/*
 * Holds the strings that must match the row's QML properties and signals; the compiler cannot
 * check them against the QML.
 */
#pragma once

// Names in MidiManagerCommand.qml that MidiManagerCommandController uses.

#include <QObject>

namespace vesk::qt::MidiManagerCommandNames {

inline constexpr char kCommandName[] = "commandName";
inline constexpr char kMidiStatusModel[] = "midiStatusModel";
// A position in midiStatusModel, not the MIDI status itself.
inline constexpr char kMidiStatusIndex[] = "midiStatusIndex";
inline constexpr char kChannelIndex[] = "channelIndex";
inline constexpr char kMidiNoteIndex[] = "midiNoteIndex";
inline constexpr char kLearnedCommand[] = "learnedCommand";
inline constexpr char kLearningCommand[] = "learningCommand";
inline constexpr char kEnabledCommand[] = "enabledCommand";
inline constexpr char kInitializing[] = "initializing";

// Signals, as connect and QSignalSpy take them.
inline const char* const kLearnClicked = SIGNAL(learnClicked());
// Carries the status itself, which the slot stores and sends. The parameter type is part of the
// signature that connect matches.
inline const char* const kMidiStatusChanged = SIGNAL(midiStatusChanged(int));
inline const char* const kNoteChanged = SIGNAL(noteChanged(int));
inline const char* const kChannelChanged = SIGNAL(channelChanged(int));

} // namespace vesk::qt::MidiManagerCommandNames
