/*
 * One pass compares each label with its right neighbour alone, so the labels must come ordered
 * from left to right.
 */
#include "timeline/label_thinning.h"

namespace vesk::qt {

namespace {
constexpr int kLabelGap = 10;
}

std::vector<std::optional<bool>> ThinLabels(const std::vector<LabelExtent>& labels)
{
    std::vector<std::optional<bool>> visible(labels.size());
    for (size_t i = 0; i + 1 < labels.size(); ++i)
        visible[i] = labels[i].right + kLabelGap < labels[i + 1].x;
    return visible;
}

} // namespace vesk::qt
