#pragma once

#include <cstdint>

namespace vesk_midi {

// A channel-voice message (status 0x80-0xEF); data2 is 0 for two-byte messages.
struct MidiMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    uint8_t Kind() const { return status & 0xF0; }
    uint8_t Channel() const { return status & 0x0F; }
    bool operator==(const MidiMessage&) const = default;
};

} // namespace vesk_midi
