/*
 * Adds up flags over an edit's event codes; an empty list sets none.
 */
#include "controller/views_touched_by_edit.h"

#include "vesk_core/events.h"

namespace vesk::qt {

ViewsTouchedByEdit ViewsTouchedBy(const std::vector<int>& codes)
{
    ViewsTouchedByEdit touched;
    for (const int code : codes) {
        if (code == CL::Click::evt_code)
            touched.barsBeats = true;
        // Tested apart from the click check, so a click also marks the event list.
        if (code == CL::Marker::evt_code)
            touched.markerList = true;
        else
            touched.eventList = true;
    }
    return touched;
}

} // namespace vesk::qt
