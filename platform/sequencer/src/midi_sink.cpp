#include "sequencer/midi_sink.h"

namespace sequencer {

MidiSink::~MidiSink() = default;

}  // namespace sequencer
