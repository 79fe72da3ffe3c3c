#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tsl/ordered_map.h>

#include "bar_record.h"
#include "vesk_core/timeline.h"

namespace vesk::qt {

// The bar-and-beat index of one song: a copy of its beats (in tick order, as the player engine
// hands them out) grouped into one BarRecord per bar, in song order. Beats that come before the
// song's first bar line sit in a leading default record (label "Unk", first tick 0).
//
// Built on the GUI thread and never changed afterwards: a rebuild makes a new index, so a holder
// of the old one keeps a consistent view.
class BarsBeatsEventSequence {
public:
    // Throws std::runtime_error "barBeat with duplicate tick index." when two successive first
    // beats of bars share a tick.
    explicit BarsBeatsEventSequence(const TL::TimelineSequence<TL::BarsBeats>& sequence);

    size_t GetBarCount() const { return bars_.size(); }
    // The bar at that position in song order; throws std::out_of_range when index is not below
    // GetBarCount().
    BarRecord GetBar(size_t index) const;

    // The ticks of every beat, in order.
    std::vector<uint32_t> GetBeatTicks() const;
    // Tick of the beat nearest to tick (at equal distance the earlier one); 0 without beats.
    uint32_t GetNearestBeatTick(uint32_t tick) const;
    // Position of the last beat at or before tick (0 when tick lies before every beat), or the
    // beat count when no beat lies after tick.
    size_t FindBeatAtOrBefore(uint32_t tick) const;
    // Position of the first beat at or after tick, or the beat count when all beats lie before it.
    size_t FindBeatAtOrAfter(uint32_t tick) const;

private:
    void BuildBars();

    TL::TimelineSequence<TL::BarsBeats> sequence_;
    // Keyed by each bar's first tick; iteration and positions follow insertion (song) order.
    tsl::ordered_map<uint32_t, BarRecord> bars_;
};

} // namespace vesk::qt
