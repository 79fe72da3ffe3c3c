/*
 * Converts between ticks and timeline units, cutting off fractions except in the content width,
 * and clamps positions that would fall outside the song.
 */
#include "timeline/timeline_units.h"

#include <algorithm>

namespace vesk::qt::timeline_units {

unsigned UnitOfTick(uint32_t tick)
{
    return static_cast<unsigned>(tick / kTicksPerUnit);
}

int TicksOfUnits(int units)
{
    return static_cast<int>(units * kTicksPerUnit);
}

double BaseWidth(uint32_t ticks)
{
    return ticks / kTicksPerUnit + kTrailingUnits;
}

int PlayheadBasePosition(int tick)
{
    // Clamped before dividing: tick 5 gives 0, tick 33 gives 1.
    return static_cast<int>(std::max(tick - kPlayheadLeadTicks, 0) / kTicksPerUnit);
}

std::optional<int> ViewJumpForPlayhead(int tick, int viewStartTick, int viewEndTick)
{
    if (tick >= viewStartTick && tick <= viewEndTick)
        return std::nullopt;
    return static_cast<int>(tick / kTicksPerUnit);
}

uint32_t ClickedTick(int x, uint32_t songLength)
{
    const double ticks = std::max(x * kTicksPerUnit, 0.0);
    // Capped before the cast, since converting a double too large for uint32_t is undefined.
    return std::min(static_cast<uint32_t>(std::min(ticks, double(UINT32_MAX))), songLength);
}

} // namespace vesk::qt::timeline_units
