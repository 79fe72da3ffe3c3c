#pragma once

#include "sequencer/midi_sink.h"

namespace sequencer {

// Drops every message.
class NullSink : public MidiSink {
public:
    void Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline) override;
};

} // namespace sequencer
