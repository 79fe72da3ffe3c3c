#pragma once

#include <string>

#include "timeline/vesk_event_controller.h"

namespace vesk::qt {

// A labelled marker of the timeline: a song marker, or a key, tempo or meter change (no event).
class TimeLineMarkerController : public VeskEventController {
public:
    TimeLineMarkerController(const cmn::VeskEvent* event, bool editable, const std::string& label,
                             unsigned basePosition, QQmlEngine* engine, QQuickItem* parentItem);

    void SetVisibleLabel(bool visible);
    // Moves the marker to another place with another label, its label shown.
    void Place(const std::string& label, unsigned basePosition);

private:
    // As the item shows it; it starts with its label shown.
    bool visibleLabel_ = true;
};

} // namespace vesk::qt
