#pragma once

#include "timeline/vesk_event_controller.h"

namespace vesk::qt {

// A caesura's symbol on the timeline at its tick (timeline units at view scale 1.0).
class TimeLineCaesuraController : public VeskEventController {
    Q_OBJECT

public:
    TimeLineCaesuraController(const cmn::VeskEvent* event, bool editable, unsigned basePosition,
                              QQmlEngine* engine, QQuickItem* parentItem);
};

} // namespace vesk::qt
