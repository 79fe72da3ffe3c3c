/*
 * Presents a score page as an event, reading the page from the wrapped item on each call and
 * narrowing it to int.
 */
#include "gui_page_num.h"

namespace gui {

PageNum::PageNum(const TL::PageNum* item)
    : TimelineItemEvent(item)
{
}

PageNum::PageNum(const PageNum& other) = default;
PageNum::PageNum(PageNum&& other) = default;
PageNum& PageNum::operator=(const PageNum& other) = default;
PageNum& PageNum::operator=(PageNum&& other) = default;
PageNum::~PageNum() = default;

int PageNum::int_value() const
{
    return static_cast<int>(item_->page);
}

} // namespace gui
