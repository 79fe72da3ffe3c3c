#pragma once

#include <string>

#include "gui_timeline_item_event.h"
#include "vesk_core/timeline.h"

namespace gui {

// A key as an event; its value is the key name.
class Key : public TimelineItemEvent<TL::Key> {
public:
    explicit Key(const TL::Key* item);
    Key(const Key& other);
    Key(Key&& other);
    Key& operator=(const Key& other);
    Key& operator=(Key&& other);
    ~Key() override;

    std::string value() const override;
};

} // namespace gui
