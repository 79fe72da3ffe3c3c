#pragma once

#include <string>

#include "gui_timeline_item_event.h"
#include "vesk_core/timeline.h"

namespace gui {

// A score page as an event; its int_value is the page number.
class PageNum : public TimelineItemEvent<TL::PageNum> {
public:
    explicit PageNum(const TL::PageNum* item);
    PageNum(const PageNum& other);
    PageNum(PageNum&& other);
    PageNum& operator=(const PageNum& other);
    PageNum& operator=(PageNum&& other);
    ~PageNum() override;

    int int_value() const override;
};

} // namespace gui
