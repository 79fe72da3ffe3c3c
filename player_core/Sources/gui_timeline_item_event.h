#pragma once

#include <cstdint>

#include "vesk_core/vesk_event.h"

namespace gui {

// Event form of one timeline item: its tick and code. Keeps a pointer to the item, which must
// outlive the event.
template <class Item>
class TimelineItemEvent : public cmn::VeskEvent {
public:
    explicit TimelineItemEvent(const Item* item)
        : item_(item)
    {
    }

    uint32_t abs_time() const override { return item_->tick; }
    uint8_t code() const override { return item_->code(); }

protected:
    const Item* item_;
};

} // namespace gui
