/*
 * Sweeps the items from left to right with a list of those still reaching past the current start;
 * an item's level comes from that list alone.
 */
#include "timeline/stacking_levels.h"

#include <algorithm>
#include <numeric>

namespace vesk::qt {

std::vector<int> StackingLevels(const std::vector<StackExtent>& extents)
{
    std::vector<size_t> order(extents.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&extents](size_t a, size_t b) { return extents[a].first < extents[b].first; });
    std::vector<int> levels(extents.size(), 0);
    // The earlier items still reaching into the columns swept so far.
    std::vector<size_t> open;
    for (const size_t i : order) {
        const int64_t first = extents[i].first;
        // Ends are exclusive: extents 0 to 10, 5 to 15 and 10 to 20 get levels 0, 1 and 2, as the
        // third overlaps only the second.
        std::erase_if(open, [&](size_t j) { return extents[j].end <= first; });
        int level = 0;
        for (const size_t j : open)
            level = std::max(level, levels[j] + 1);
        levels[i] = level;
        if (extents[i].end > first)
            open.push_back(i);
    }
    return levels;
}

} // namespace vesk::qt
