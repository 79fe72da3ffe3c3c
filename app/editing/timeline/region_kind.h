#pragma once

#include <QString>

namespace vesk::qt {

// Kinds of the timeline's regions; the numbers are the regions' colour keys.
enum class RegionKind : int {
    Cut = 0,
    Skip = 1,
    Repeat = 2,
    Vamp = 3,
    TempoScale = 4,
    Transposition = 5,
    ClickChange = 6,
};

// Colour of a region kind; "#cccccc" for a number that is no kind.
QString RegionColor(int kind);

} // namespace vesk::qt
