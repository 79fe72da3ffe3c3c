#pragma once

#include <cstdint>
#include <memory>

namespace sequencer {
class MidiSink;
}

// How a MidiPlayer is built: its clock, its output and the size of one playback stretch.
struct MidiPlayerOptions {
    // No playback thread: the caller drives playback with AdvanceTicks / AdvanceMilliseconds on a
    // virtual clock.
    bool manualClock = false;
    // Where the MIDI goes; null: the time-code output port or the first MIDI destination.
    std::shared_ptr<sequencer::MidiSink> sink;
    // Ticks rendered per stretch; 0: 10 ms of music at the current tempo.
    uint32_t stretchTicks = 0;
    // The playback thread asks for real-time priority; off, it stays an ordinary thread.
    bool realTimePriority = true;
};
