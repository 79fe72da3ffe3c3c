/*
 * Groups a song's beats into bars once, in the constructor, and from then on only answers lookups.
 * Bars are reached by position in the map, while tick searches run on the flat copy of the beats.
 */
#include "bars_beats_event_sequence.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vesk::qt {

namespace {

bool TickBefore(uint32_t tick, const TL::BarsBeats& beat)
{
    return tick < beat.tick;
}

bool BeatBefore(const TL::BarsBeats& beat, uint32_t tick)
{
    return beat.tick < tick;
}

} // namespace

BarsBeatsEventSequence::BarsBeatsEventSequence(const TL::TimelineSequence<TL::BarsBeats>& sequence)
    : sequence_(sequence)
{
    BuildBars();
}

void BarsBeatsEventSequence::BuildBars()
{
    // Beats before the first bar line gather under a key no bar line can have.
    uint32_t barKey = std::numeric_limits<uint32_t>::max();
    // Beats 4, 1, 2, 1 at ticks 0, 480, 960, 1440 give three records: the default one with beat 4,
    // one at 480 with beats 1 and 2, and one at 1440.
    for (const TL::BarsBeats& beat : sequence_) {
        if (beat.beat == 1) {
            // Checked before barKey moves on; otherwise the second bar line would replace the
            // record just built.
            if (beat.tick == barKey)
                throw std::runtime_error("barBeat with duplicate tick index.");
            barKey = beat.tick;
            bars_[barKey] = BarRecord(beat.tick, beat.bar_number());
        }
        bars_[barKey].AddBeat(beat.beat, beat.tick);
    }
}

BarRecord BarsBeatsEventSequence::GetBar(size_t index) const
{
    return bars_.values_container().at(index).second;
}

// The beats are in tick order, so both searches are binary.
size_t BarsBeatsEventSequence::FindBeatAtOrBefore(uint32_t tick) const
{
    const auto firstAfter = std::upper_bound(sequence_.begin(), sequence_.end(), tick, TickBefore);
    // With beats at 0, 480 and 960, tick 700 gives position 1, but tick 960 already gives 3, the
    // beat count.
    if (firstAfter == sequence_.end())
        return sequence_.size();
    if (firstAfter == sequence_.begin())
        return 0;
    return static_cast<size_t>(firstAfter - sequence_.begin()) - 1;
}

size_t BarsBeatsEventSequence::FindBeatAtOrAfter(uint32_t tick) const
{
    return static_cast<size_t>(std::lower_bound(sequence_.begin(), sequence_.end(), tick, BeatBefore) -
                               sequence_.begin());
}

std::vector<uint32_t> BarsBeatsEventSequence::GetBeatTicks() const
{
    std::vector<uint32_t> ticks;
    ticks.reserve(sequence_.size());
    for (const TL::BarsBeats& beat : sequence_)
        ticks.push_back(beat.tick);
    return ticks;
}

uint32_t BarsBeatsEventSequence::GetNearestBeatTick(uint32_t tick) const
{
    if (sequence_.empty())
        return 0;
    // Both searches can return the beat count, so their results are clamped to the last beat. With
    // beats at 0, 480 and 960, tick 700 compares 260 with 220 and gives 480; tick 720 is a tie and
    // also gives 480.
    const size_t last = sequence_.size() - 1;
    const uint32_t before = sequence_[std::min(FindBeatAtOrBefore(tick), last)].tick;
    const uint32_t after = sequence_[std::min(FindBeatAtOrAfter(tick), last)].tick;
    // Unsigned differences: a beat on the wrong side of tick (after clamping) is never nearer.
    return after - tick < tick - before ? after : before;
}

} // namespace vesk::qt
