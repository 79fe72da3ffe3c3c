#pragma once

#include <string>

namespace vesk::qt {

// Width in whole pixels of a line of the bars lane with this label, as its QML item lays it out:
// the label's text in the line's 10-pixel font, 3 pixels in, and 1 pixel after it.
int BarLineWidth(const std::string& label);

} // namespace vesk::qt
