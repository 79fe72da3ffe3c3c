#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sequencer/midi_clock.h"

// The MIDI beat clock as its receiver follows it: whether it runs, where it stopped, and the tick
// from which timing clocks are still due (none is ever sent twice or left out unless a Song
// Position Pointer says where the count goes on).
class PlaybackBeatClock {
public:
    struct Message {
        uint8_t bytes[3];
        uint8_t size;
    };

    PlaybackBeatClock();

    // Playing (re)starts at `pos`: Stop first while the clock runs; then Start at the song's
    // start, a bare Continue where it stopped, or a Song Position Pointer and Continue. The
    // messages stay valid until the next call.
    const std::vector<Message>& Restart(const sequencer::MidiClockGenerator& clock, uint32_t pos);
    // Rendering stops at `pos`: true when a Stop is due (the clock ran).
    bool Stop(uint32_t pos);
    // Another song: where the clock stopped no longer counts.
    void ForgetPosition();

    // The timing clocks in [from, to) that have not gone out yet.
    void Due(const sequencer::MidiClockGenerator& clock, uint32_t from, uint32_t to,
             std::vector<sequencer::ClockPulse>& out) const;
    // Call after each message sent: follows the timing clocks.
    void Sent(const uint8_t* bytes, size_t size, uint32_t tick);
    // The timing clocks from the tick on were dropped before they went out: they are due again.
    void Unsent(uint32_t tick);

private:
    void Add(uint8_t status, uint8_t first = 0, uint8_t second = 0, uint8_t size = 1);

    bool running_ = false;
    std::optional<uint32_t> stoppedAt_;
    uint32_t dueFrom_ = 0;
    std::vector<Message> messages_;
};
