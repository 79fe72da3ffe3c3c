#pragma once

#include <cstdint>
#include <vector>

#include "vesk_core/timeline.h"

namespace vesk_midi {

class SongData;

// Seconds along a song's tempo map, counted from tick 0. Before the first tempo entry a quarter
// lasts half a second (120 bpm). The user's tempo scale plays no part.
class TempoMap {
public:
    // std::invalid_argument for a resolution of 0.
    TempoMap(const TL::TimelineSequence<TL::Tempo>& tempos, unsigned ticksPerQuarter);
    explicit TempoMap(const SongData& song);

    double SecondsAt(uint32_t tick) const;
    // The last tick that starts at or before `seconds` (0 for negative times), so that
    // TickAt(SecondsAt(t)) == t.
    uint32_t TickAt(double seconds) const;

private:
    // From this tick on, one tick lasts secondsPerTick; `seconds` is the time at the tick.
    struct Segment {
        uint32_t tick;
        double seconds;
        double secondsPerTick;
    };

    std::vector<Segment> segments_; // ascending, never empty, the first at tick 0
};

} // namespace vesk_midi
