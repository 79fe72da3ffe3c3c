#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vesk::qt {

// An edit's first and last tick.
struct TickSpan {
    uint32_t start = 0;
    uint32_t end = 0;
    bool operator==(const TickSpan&) const = default;
};

// The part of a region the user dragged.
enum class DraggedPart { Body, LeftEdge, RightEdge };

// Where an edit dragged on the timeline lands: on the song's beats and inside the song.
// - A single-tick edit (caesura, marker, OSC cue) goes to the beat nearest its dropped tick.
// - A region moved by its body starts on the beat nearest its dropped start and keeps its length
//   in beats (at least one), ending on the song's end at the latest.
// - A dragged edge goes to the beat nearest where it was dropped; the other edge stays, and the
//   region still ends after it starts.
// Regions may end on the song's end; at equal distances the earlier beat wins.
class DropPlacement {
public:
    // Beats in tick order; those outside [songStart, songEnd) are left out.
    DropPlacement(const std::vector<uint32_t>& beatTicks, uint32_t songStart, uint32_t songEnd);

    // The tick of a single-tick edit dropped at `dropped` (which may lie outside the song).
    uint32_t PlacePoint(int dropped) const;
    // The span of a region stored at `stored`, dropped with the dragged part at [droppedStart,
    // droppedEnd]; none when no beat is left for the dragged edge.
    std::optional<TickSpan> PlaceRegion(TickSpan stored, DraggedPart part, int droppedStart,
                                        int droppedEnd) const;

private:
    // Position in places_ of the place nearest the tick among [first, last].
    size_t Nearest(int64_t tick, size_t first, size_t last) const;

    // The beats inside the song (the song's start when it has none), then the song's end.
    std::vector<uint32_t> places_;
};

} // namespace vesk::qt
