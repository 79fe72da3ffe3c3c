/*
 * Presents a timeline meter as an event that builds its text on demand and can hand out the
 * wrapped item itself, unowned.
 */
#include "gui_meter.h"

namespace gui {

Meter::Meter(const TL::Meter* item)
    : TimelineItemEvent(item)
{
}

Meter::Meter(const Meter& other) = default;
Meter::Meter(Meter&& other) = default;
Meter& Meter::operator=(const Meter& other) = default;
Meter& Meter::operator=(Meter&& other) = default;
Meter::~Meter() = default;

std::string Meter::value() const
{
    return item_->as_string();
}

const TL::Meter* Meter::get_wrapped() const
{
    return item_;
}

} // namespace gui
