#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace sequencer {

using PlaybackClock = std::chrono::steady_clock;

// Where the player's MIDI messages go. Send is called when the message is due, or Lead() before
// that for a sink that places each message at its deadline itself; the deadline is the moment the
// message is due at.
class MidiSink {
public:
    virtual ~MidiSink();
    virtual void Send(const uint8_t* bytes, size_t size, PlaybackClock::time_point deadline) = 0;

    // How long before its deadline the sink takes a message; zero for a sink that sends at once.
    virtual PlaybackClock::duration Lead() const;
    // Forgets the messages taken ahead that have not gone out; they are never sent. Returns the
    // moment up to which messages went out, when any were taken ahead.
    virtual std::optional<PlaybackClock::time_point> DropPending();
};

} // namespace sequencer
