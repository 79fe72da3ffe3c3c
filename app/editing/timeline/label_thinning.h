#pragma once

#include <optional>
#include <vector>

namespace vesk::qt {

// Horizontal extent of a label in pixels.
struct LabelExtent {
    int x = 0;
    int right = 0;
};

// Which labels of one lane show: a label shows exactly when its right edge plus 10 pixels stays
// left of the next label's x. The last label, and a lane of a single label, keep their state
// (no value).
std::vector<std::optional<bool>> ThinLabels(const std::vector<LabelExtent>& labels);

} // namespace vesk::qt
