#pragma once

#include <vector>

namespace vesk::qt {

// Which views of the edit panel an edit of the given event codes makes stale; the timeline's
// items are always rebuilt.
struct ViewsTouchedByEdit {
    bool barsBeats = false;
    bool eventList = false;
    bool markerList = false;
};

// Click changes (76) touch the bar-and-beat index, markers (69) the marker list, every other code
// the event list.
ViewsTouchedByEdit ViewsTouchedBy(const std::vector<int>& codes);

} // namespace vesk::qt
