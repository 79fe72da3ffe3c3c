#pragma once

#include <cstdint>
#include <optional>

// Positions on the timeline are timeline units: one unit is 25 ticks, and at view scale 1.0 one
// unit is one pixel.
namespace vesk::qt::timeline_units {

inline constexpr double kTicksPerUnit = 25.0;
// Room left after the song's end, in units.
inline constexpr double kTrailingUnits = 200.0;
// The playhead is drawn this many ticks before its tick.
inline constexpr int kPlayheadLeadTicks = 8;

// Whole unit holding the tick (truncated).
unsigned UnitOfTick(uint32_t tick);
// Ticks of a position in units, truncated.
int TicksOfUnits(int units);
// Content width for a song of `ticks` ticks.
double BaseWidth(uint32_t ticks);
// Playhead position in whole units; 0 near the song's start rather than before it.
int PlayheadBasePosition(int tick);
// The unit the view jumps to so that the playhead shows at its left edge, or none while the tick
// lies inside the view.
std::optional<int> ViewJumpForPlayhead(int tick, int viewStartTick, int viewEndTick);
// Tick of a click at `x` units, held inside the song: a click left of the start is tick 0.
uint32_t ClickedTick(int x, uint32_t songLength);

} // namespace vesk::qt::timeline_units
