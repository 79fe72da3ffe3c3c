#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sequencer/scheduled_event.h"

namespace vesk_midi {
class SongData;
}

namespace sequencer {

// Every channel message of a song's tracks (no meta or system-exclusive events), ordered by tick;
// events at one tick keep track order, then their order within the track.
class SongEvents {
public:
    explicit SongEvents(const vesk_midi::SongData& song);

    // The events with from <= tick < to; a view into this object.
    std::span<const ScheduledEvent> Range(uint32_t from, uint32_t to) const;

    // What a channel holds at `tick` after a jump there: for each channel the song sets anything
    // on before the tick, bank select (controllers 0 and 32), then the last program change, the
    // other controllers below 120 (7 volume, 10 pan, 64 sustain, ...) ascending, then the last
    // pitch bend. Each message carries `tick`. They replace what `messages` held (its storage is
    // reused).
    void ChaseMessages(uint32_t tick, std::vector<ScheduledEvent>& messages) const;

private:
    std::vector<ScheduledEvent> events_;
};

} // namespace sequencer
