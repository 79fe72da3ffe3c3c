#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform_testing/show_builder.h"
#include "sequencer/scheduled_event.h"
#include "vesk_core/show_data.h"

namespace sequencer::testing {

// One raw MIDI message of a track, at a tick.
struct RawEvent {
    uint32_t tick;
    std::vector<uint8_t> bytes;
};

// A song whose tracks hold exactly these events (any bytes, meta and system-exclusive too), at
// 480 ticks a quarter.
vesk_midi::SongData SongFromTracks(const std::vector<std::vector<RawEvent>>& tracks);

// Builds the show and keeps it; Song() is the song stored under the number.
class BuiltShow {
public:
    explicit BuiltShow(const vesk::fixtures::ShowBuilder& builder);
    const vesk_midi::SongData& Song(const std::string& number) const;

private:
    std::unique_ptr<vesk_midi::ShowData> show_;
};

// The bytes of an event, for comparisons.
std::vector<uint8_t> Bytes(const ScheduledEvent& event);

} // namespace sequencer::testing
