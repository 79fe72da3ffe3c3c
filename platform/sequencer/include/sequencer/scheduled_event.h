#pragma once

#include <cstdint>

namespace sequencer {

// One channel message due at a tick of the song.
struct ScheduledEvent {
    uint32_t tick;
    uint8_t bytes[3];
    uint8_t size;

    uint8_t Kind() const { return bytes[0] & 0xF0; }
    uint8_t Channel() const { return bytes[0] & 0x0F; }
    bool IsNoteOn() const { return Kind() == 0x90 && bytes[2] > 0; }
    // A note-off, or a note-on of velocity 0.
    bool IsNoteOff() const { return Kind() == 0x80 || (Kind() == 0x90 && bytes[2] == 0); }
};

} // namespace sequencer
