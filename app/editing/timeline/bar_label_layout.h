#pragma once

#include <optional>
#include <vector>

namespace vesk::qt {

// A bar or beat line as laid out on screen, in pixels; `right` is the right edge of its label.
struct BarLineExtent {
    bool isBar = true;
    int x = 0;
    int right = 0;
};

// What a line of the bars lane shows. `showLabel` is empty where the label is left as it is (a
// hidden bar line keeps its label setting).
struct BarLineLayout {
    bool visible = true;
    std::optional<bool> showLabel;

    bool operator==(const BarLineLayout&) const = default;
};

// Pixels kept free after a line's label before the next bar line; a fifth of it when either line
// is a beat line.
inline constexpr int kBarLabelGap = 20;

// Thins the bar and beat lines of a song, in song order, so that labels do not collide: a line
// that comes too close to the last placed one is hidden, except that the last line always shows
// and a bar line hides a beat line before it. When one beat label of a bar is hidden, all of that
// bar's beat labels are. Beat lines themselves show only while `beatLinesShown` (the zoom is at
// least 1.0); their labels follow the rules above.
std::vector<BarLineLayout> LayOutBarLabels(const std::vector<BarLineExtent>& lines, bool beatLinesShown);

} // namespace vesk::qt
