#pragma once

#include <string>

#include "gui_timeline_item_event.h"
#include "vesk_core/timeline.h"

namespace gui {

// A meter as an event; its value is the meter text.
class Meter : public TimelineItemEvent<TL::Meter> {
public:
    explicit Meter(const TL::Meter* item);
    Meter(const Meter& other);
    Meter(Meter&& other);
    Meter& operator=(const Meter& other);
    Meter& operator=(Meter&& other);
    ~Meter() override;

    std::string value() const override;
    const TL::Meter* get_wrapped() const;
};

} // namespace gui
