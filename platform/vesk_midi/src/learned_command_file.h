#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "settings_file.h"
#include "vesk_midi/midi_commands.h"

namespace vesk_midi {

// {"commands": {"<id>": [status, channel, note], …}}. Reading keeps the valid entries of known
// commands; a missing or refused file gives none.
std::map<uint8_t, midi_commands::LearnedCommand> ReadLearnedCommands(SettingsFile& file);
void WriteLearnedCommands(const SettingsFile& file,
                          const std::map<uint8_t, midi_commands::LearnedCommand>& commands);

// Whether the triple may be assigned to a command.
bool IsAssignable(const midi_commands::LearnedCommand& command);

} // namespace vesk_midi
