#pragma once

#include <cstdint>

#include "kit/cout_buffer.h"
#include "vesk_core/vesk_event.h"

// A vamp, repeat or fermata holding the playback position; the section is start <= tick < end.
struct LoopEvent {
    LoopEvent() = default;
    // Takes start, end, the pass limit (int_value) and the code; first pass, not canceled.
    explicit LoopEvent(const cmn::VeskEvent& event);

    // Same start, end and type.
    bool operator==(const LoopEvent& other) const;
    // By end; at equal ends the later start (the inner event) first; then by type.
    bool operator<(const LoopEvent& other) const;

    bool Holds(uint32_t tick) const;

    uint32_t start = 0;
    uint32_t end = 0;
    int maxCount = 0; // passes in all; 0 for no limit
    int count = 1;    // the pass being played, from 1
    unsigned char type = 0;
    bool canceled = false;
};

// One diagnostic line, ending the buffer's line.
kit::CoutBuffer& operator<<(kit::CoutBuffer& buffer, const LoopEvent& event);
