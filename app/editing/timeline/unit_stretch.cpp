/*
 * Works out the widened stretch in whole units; its start may be negative.
 */
#include "timeline/unit_stretch.h"

namespace vesk::qt {

UnitStretch StretchAroundView(int viewStart, int viewEnd)
{
    if (viewEnd <= viewStart)
        return {};
    // A view from 0 to 100 gets margin 26, hence -26 to 126.
    const int margin = (viewEnd - viewStart) / 4 + 1;
    return {viewStart - margin, viewEnd + margin};
}

} // namespace vesk::qt
