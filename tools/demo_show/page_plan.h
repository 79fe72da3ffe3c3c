#pragma once

#include <string>
#include <vector>

namespace demo {

// One melody note on a page: its bar, where it starts in the bar and how long it lasts (in
// quarter beats), and its MIDI pitch.
struct PageNote {
    int bar = 1;
    double beat = 0;
    double length = 1;
    int pitch = 72;
};

// What one printed page of the demo score shows.
struct PagePlan {
    std::string songTitle;
    int page = 1;
    int firstBar = 1;
    int lastBar = 1;
    std::vector<int> barBeats; // quarter beats of each bar from firstBar
    std::vector<PageNote> notes;
};

} // namespace demo
