/*
 * Finds beats around a tick by binary search, which needs the sequence in ascending tick order.
 */
#include "bar_beat_search.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The first beat later than the tick.
auto FirstBeatAfter(const TL::TimelineSequence<TL::BarsBeats>& beats, uint32_t tick)
{
    return std::upper_bound(beats.begin(), beats.end(), tick,
                            [](uint32_t t, const TL::BarsBeats& beat) { return t < beat.tick; });
}

} // namespace

TL::BarsBeats FindBarBeat(const TL::TimelineSequence<TL::BarsBeats>& beats, uint32_t tick, bool nearest)
{
    if (beats.empty())
        throw std::out_of_range("The song has no bars and beats");
    const auto after = FirstBeatAfter(beats, tick);
    if (after == beats.begin())
        return *after;
    const auto atOrBefore = std::prev(after);
    if (atOrBefore->tick == tick || !nearest || after == beats.end())
        return *atOrBefore;
    // With beats at 0 and 480, tick 240 is 240 from both and gives the later one; tick 239 gives
    // the earlier.
    return tick - atOrBefore->tick >= after->tick - tick ? *after : *atOrBefore;
}

uint32_t TicksBeforeNextBeat(const TL::TimelineSequence<TL::BarsBeats>& beats, uint32_t tick)
{
    const auto after = FirstBeatAfter(beats, tick);
    if (after == beats.end())
        return 0;
    // The next beat's own tick is not counted: from 0 to a beat at 480 there are 479, from 479
    // none.
    return after->tick - tick - 1;
}
