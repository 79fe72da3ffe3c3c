#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace sequencer {

using PlaybackClock = std::chrono::steady_clock;

// Where the player's MIDI messages go. Send is called when the message is due; the deadline is
// the moment it was due at.
class MidiSink {
public:
    virtual ~MidiSink();
    virtual void Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline) = 0;
};

}  // namespace sequencer
