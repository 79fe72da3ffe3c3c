#pragma once

#include <cstdint>
#include <vector>

#include "sequencer/scheduled_event.h"
#include "vesk_core/events.h"
#include "vesk_core/sequence.h"
#include "vesk_core/show_data.h"

namespace sequencer {

// The generated click of one song: a note on every beat below the song's end tick, with the
// song log's click edits applied; the accent note on beat 1, the beat note on the others, on the
// click channel of the song's click settings.
class ClickTrack {
public:
    ClickTrack(const vesk_midi::SongData& song, const cmn::SequenceTemplate<CL::Click>& clickEdits);

    // Appends the click's note-ons and note-offs with from <= tick < to to `out`, in tick order.
    // Note-ons carry `volume` (clamped to 127) as velocity; at volume 0 nothing is appended.
    void Range(uint32_t from, uint32_t to, uint8_t volume, std::vector<ScheduledEvent>& out) const;

private:
    std::vector<ScheduledEvent> events_; // note-ons at full velocity, tick order
};

} // namespace sequencer
