#pragma once

#include <memory>

#include "player_chain/midi_player_options.h"
#include "sequencer/midi_sink.h"

class MidiTimeCodeController;

// Where playback goes: the sink of the options when given; otherwise the time-code output port
// when one is chosen, else the first MIDI destination; with none at all a sink that drops
// everything, after one line on standard error.
std::shared_ptr<sequencer::MidiSink> OpenPlaybackSink(const MidiPlayerOptions& options,
                                                      const MidiTimeCodeController& timeCode);
