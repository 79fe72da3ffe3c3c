#pragma once

#include <QString>

#include "timeline/vesk_event_controller.h"

namespace vesk::qt {

// An OSC cue's symbol on the timeline, centred on its tick; drawn faint while OSC is off.
class TimeLineGlyphController : public VeskEventController {
public:
    TimeLineGlyphController(const cmn::VeskEvent* event, bool editable, unsigned basePosition,
                            QQmlEngine* engine, QQuickItem* parentItem, const QString& glyphPath,
                            bool oscEnabled);
};

} // namespace vesk::qt
