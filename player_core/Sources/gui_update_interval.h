#pragma once

namespace gui {

// The update pace in whole milliseconds for an interval in seconds: rounded to the nearest
// millisecond, at least 1 (a shorter pace would spin) and at most what an int holds.
int IntervalMsFromSeconds(double seconds);

} // namespace gui
