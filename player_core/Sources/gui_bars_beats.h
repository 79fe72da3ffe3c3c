#pragma once

#include <string>

#include "gui_timeline_item_event.h"
#include "vesk_core/timeline.h"

namespace gui {

// A bar and beat as an event; its value is the bar label and beat.
class BarsBeats : public TimelineItemEvent<TL::BarsBeats> {
public:
    explicit BarsBeats(const TL::BarsBeats* item);
    BarsBeats(const BarsBeats& other);
    BarsBeats(BarsBeats&& other);
    BarsBeats& operator=(const BarsBeats& other);
    BarsBeats& operator=(BarsBeats&& other);
    ~BarsBeats() override;

    std::string value() const override;
};

} // namespace gui
