#pragma once

#include <cstdint>
#include <vector>

namespace vesk::qt {

// The pixel columns an item covers at the view's scale, from `first` up to but not including `end`.
struct StackExtent {
    int64_t first = 0;
    int64_t end = 0;
};

// A stacking level per item that draws each item above every earlier one it overlaps: 0 where it
// overlaps none, else one above the highest of those. Earlier means further left, or the same
// column and earlier in `extents`. Items that overlap nothing keep level 0 wherever they lie, so
// moving items along the lane changes no level unless what they overlap changes.
std::vector<int> StackingLevels(const std::vector<StackExtent>& extents);

} // namespace vesk::qt
