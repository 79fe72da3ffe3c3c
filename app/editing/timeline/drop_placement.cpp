/*
 * Turns dropped ticks into beat positions by searching one sorted list of places, built once in
 * the constructor. The placing methods only narrow the range of indices that may be chosen and
 * leave the choice to Nearest, so the index bounds keep a region's order and hold it inside the
 * song.
 */
#include "timeline/drop_placement.h"

#include <algorithm>
#include <iterator>

namespace vesk::qt {

DropPlacement::DropPlacement(const std::vector<uint32_t>& beatTicks, uint32_t songStart, uint32_t songEnd)
{
    for (const uint32_t beat : beatTicks) {
        // Comparing with the last place drops duplicates and beats out of order, so places_ rises
        // strictly, as the binary searches need.
        if (beat >= songStart && beat < songEnd && (places_.empty() || beat > places_.back()))
            places_.push_back(beat);
    }
    if (places_.empty())
        places_.push_back(songStart);
    if (songEnd > places_.back())
        places_.push_back(songEnd);
}

uint32_t DropPlacement::PlacePoint(int dropped) const
{
    // The song's end is no place for a single tick.
    const size_t last = places_.size() > 1 ? places_.size() - 2 : 0;
    return places_[Nearest(dropped, 0, last)];
}

std::optional<TickSpan> DropPlacement::PlaceRegion(TickSpan stored, DraggedPart part, int droppedStart,
                                                   int droppedEnd) const
{
    const size_t last = places_.size() - 1;
    // A single place means the song does not end after it starts, so no region fits.
    if (last == 0)
        return std::nullopt;
    switch (part) {
    case DraggedPart::Body: {
        const size_t storedStart = Nearest(stored.start, 0, last);
        const size_t storedEnd = Nearest(stored.end, 0, last);
        // With places 0, 480, 960, 1440 a region stored at 480 to 1440 is two beats long; dropped
        // at 1000, its start may be index 1 at most, so it stays at 480.
        const size_t beats =
            std::min(std::max<size_t>(storedEnd > storedStart ? storedEnd - storedStart : 0, 1), last);
        const size_t start = Nearest(droppedStart, 0, last - beats);
        return TickSpan{places_[start], places_[start + beats]};
    }
    case DraggedPart::LeftEdge: {
        const auto beforeEnd = std::lower_bound(places_.begin(), places_.end(), stored.end);
        if (beforeEnd == places_.begin())
            return std::nullopt;
        const auto lastStart = static_cast<size_t>(std::distance(places_.begin(), beforeEnd)) - 1;
        // The bound last - 1 keeps the song's end from becoming a start.
        return TickSpan{places_[Nearest(droppedStart, 0, std::min(lastStart, last - 1))], stored.end};
    }
    case DraggedPart::RightEdge: {
        const auto afterStart = std::upper_bound(places_.begin(), places_.end(), stored.start);
        if (afterStart == places_.end())
            return std::nullopt;
        const auto firstEnd =
            std::max<size_t>(static_cast<size_t>(std::distance(places_.begin(), afterStart)), 1);
        return TickSpan{stored.start, places_[Nearest(droppedEnd, firstEnd, last)]};
    }
    }
    return std::nullopt;
}

size_t DropPlacement::Nearest(int64_t tick, size_t first, size_t last) const
{
    const auto begin = places_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = places_.begin() + static_cast<std::ptrdiff_t>(last) + 1;
    const auto after =
        std::lower_bound(begin, end, tick, [](uint32_t place, int64_t t) { return place < t; });
    if (after == begin)
        return first;
    if (after == end)
        return last;
    const auto before = std::prev(after);
    const size_t at = static_cast<size_t>(std::distance(places_.begin(), after));
    // Halfway, as with 240 between 0 and 480, the comparison fails and the earlier place is taken.
    return static_cast<int64_t>(*after) - tick < tick - static_cast<int64_t>(*before) ? at : at - 1;
}

} // namespace vesk::qt
