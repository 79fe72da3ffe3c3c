#pragma once

#include <string>

#include "gui_timeline_item_event.h"
#include "vesk_core/timeline.h"

namespace gui {

// A tempo as an event; its value is the tempo text under the meter in force.
class Tempo : public TimelineItemEvent<TL::Tempo> {
public:
    explicit Tempo(const TL::Tempo* item);
    Tempo(const Tempo& other);
    Tempo(Tempo&& other);
    Tempo& operator=(const Tempo& other);
    Tempo& operator=(Tempo&& other);
    ~Tempo() override;

    std::string value() const override;
    // The meter in force; it must outlive the event.
    void meter(const TL::Meter* inForce);

private:
    const TL::Meter* meter_ = nullptr;
};

} // namespace gui
