#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sequencer/tempo_map.h"

namespace sequencer {

// One timing clock: the whole tick it goes out with (the first at or after its exact position)
// and its time on the tempo map, counted from tick 0 like TempoMap::SecondsAt.
struct ClockPulse {
    uint32_t tick;
    double seconds;
};

// Where the clock goes on after a Song Position Pointer: the first sixteenth at or after a tick.
struct ClockResume {
    uint32_t tick;                       // the tick of that sixteenth's timing clock
    std::array<uint8_t, 3> songPosition; // F2 lsb msb, in sixteenths from the origin
};

// MIDI beat clock of one song: 24 timing clocks a quarter counted from the song's start tick (the
// origin, position 0 of Start), each at its exact position even where a clock falls between two
// ticks, and Song Position Pointers in sixteenths. Positions beyond the pointer's 14 bits are sent
// as its largest value. The tempo map must outlive the generator.
class MidiClockGenerator {
public:
    static constexpr uint8_t kTimingClock = 0xF8;
    static constexpr uint8_t kStart = 0xFA;
    static constexpr uint8_t kContinue = 0xFB;
    static constexpr uint8_t kStop = 0xFC;
    static constexpr uint8_t kSongPosition = 0xF2;

    // std::invalid_argument for a resolution of 0.
    MidiClockGenerator(const TempoMap& tempo, uint32_t ticksPerQuarter, uint32_t originTick);

    uint32_t Origin() const { return origin_; }

    // The clocks whose tick lies in [from, to), in order; `out` is cleared first. None before
    // the origin.
    void Clocks(uint32_t from, uint32_t to, std::vector<ClockPulse>& out) const;
    std::vector<ClockPulse> Clocks(uint32_t from, uint32_t to) const;

    // The pointer to send before Continue when playing goes on from `tick`; the clocks between
    // the tick and the returned one are left out so that the receiver's count stays true.
    ClockResume ResumeAt(uint32_t tick) const;

private:
    const TempoMap& tempo_;
    uint64_t ticksPerQuarter_;
    uint32_t origin_;
};

} // namespace sequencer
