#pragma once

#include "timeline/vesk_event_controller.h"

namespace vesk::qt {

// A coloured region of the timeline for a skip, vamp, cut, repeat, transposition, click change or
// tempo scale. Position and width are timeline units at view scale 1.0.
class TimeRegionController : public VeskEventController {
    Q_OBJECT

public:
    TimeRegionController(const cmn::VeskEvent* event, bool editable, unsigned basePosition,
                         unsigned baseWidth, int kind, QQmlEngine* engine, QQuickItem* parentItem);

    int GetKind() const { return kind_; }
    // Moves the region to another place, width and kind (timeline units at view scale 1.0).
    void Place(unsigned basePosition, unsigned baseWidth, int kind);

signals:
    void SetViewScale(double scale);

private:
    int kind_;
    // The width and kind last written to the item, which only a drag changes otherwise, and a
    // dragged item is not placed again.
    unsigned baseWidth_ = 0;
    bool placed_ = false;
};

} // namespace vesk::qt
