#include "timeline/unit_stretch.h"

#include <climits>

namespace vesk::qt {

UnitStretch StretchAroundView(int viewStart, int viewEnd)
{
    if (viewEnd <= viewStart)
        return {INT_MIN, INT_MAX};
    const int margin = (viewEnd - viewStart) / 4 + 1;
    return {viewStart - margin, viewEnd + margin};
}

} // namespace vesk::qt
