/*
 * Presents a timeline beat as a GUI event; its text is fetched from the wrapped item at each call,
 * not stored here.
 */
#include "gui_bars_beats.h"

namespace gui {

BarsBeats::BarsBeats(const TL::BarsBeats* item)
    : TimelineItemEvent(item)
{
}

BarsBeats::BarsBeats(const BarsBeats& other) = default;
BarsBeats::BarsBeats(BarsBeats&& other) = default;
BarsBeats& BarsBeats::operator=(const BarsBeats& other) = default;
BarsBeats& BarsBeats::operator=(BarsBeats&& other) = default;
BarsBeats::~BarsBeats() = default;

std::string BarsBeats::value() const
{
    return item_->as_string();
}

} // namespace gui
