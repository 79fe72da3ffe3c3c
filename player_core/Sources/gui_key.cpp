/*
 * Presents a timeline key as an event whose text is read from the wrapped item on each call.
 */
#include "gui_key.h"

namespace gui {

Key::Key(const TL::Key* item)
    : TimelineItemEvent(item)
{
}

Key::Key(const Key& other) = default;
Key::Key(Key&& other) = default;
Key& Key::operator=(const Key& other) = default;
Key& Key::operator=(Key&& other) = default;
Key::~Key() = default;

std::string Key::value() const
{
    return item_->as_string();
}

} // namespace gui
