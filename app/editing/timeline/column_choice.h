#pragma once

#include <cstdint>
#include <vector>

namespace vesk::qt {

// An item near the view that may get a QML item. `kind` tells apart the items that may share
// `first` to `last`, the pixel columns the item covers at the view's scale (a lane and shape).
// A lower `rank` wins its columns.
struct ColumnCandidate {
    int kind = 0;
    int64_t first = 0;
    int64_t last = 0;
    int rank = 0;
};

// Which candidates get an item: of those of one kind on the same columns, only the one of the
// lowest rank, the earliest among equals. Many items on one pixel would look as one; the others
// show when the view zooms in far enough to part them.
std::vector<bool> ChooseOnePerColumn(const std::vector<ColumnCandidate>& candidates);

} // namespace vesk::qt
