#pragma once

namespace vesk::qt {

// A stretch of the timeline from `first` to `last` timeline units, both included; empty when
// `last` lies before `first`.
struct UnitStretch {
    int first = 0;
    int last = -1;

    // Whether an item from `from` to `to` units has a part inside the stretch.
    bool Overlaps(int from, int to) const { return from <= last && to >= first; }
    bool Covers(int from, int to) const { return from >= first && to <= last; }
};

// The stretch whose items exist while the view shows `viewStart` to `viewEnd` units: the view
// widened by a quarter of its width on each side, so that a label reaching into the view from
// outside shows and a short scroll creates nothing. A view of no width, not laid out yet or
// hidden before it was, shows nothing: its stretch is empty.
UnitStretch StretchAroundView(int viewStart, int viewEnd);

} // namespace vesk::qt
