#pragma once

#include "sequencer/midi_sink.h"
#include "vesk_midi/midi_output_port.h"

namespace sequencer {

// Sends to one of the machine's MIDI destinations.
class PortSink : public MidiSink {
public:
    // Opens destination `index` of vesk_midi::GetNonVeskMidiDestinations(). A destination that
    // does not exist or cannot be opened is reported on standard error; the sink then drops
    // everything, so playback goes on silently.
    explicit PortSink(unsigned destinationIndex);

    void Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline) override;
    bool IsOpen() const;

private:
    vesk_midi::MidiOutputPort port_;
};

} // namespace sequencer
