/*
 * Presents a tempo as an event whose text also depends on a borrowed meter; until one is set, a
 * shared default-constructed meter takes its place.
 */
#include "gui_tempo.h"

namespace gui {

Tempo::Tempo(const TL::Tempo* item)
    : TimelineItemEvent(item)
{
}

Tempo::Tempo(const Tempo& other) = default;
Tempo::Tempo(Tempo&& other) = default;
Tempo& Tempo::operator=(const Tempo& other) = default;
Tempo& Tempo::operator=(Tempo&& other) = default;
Tempo::~Tempo() = default;

std::string Tempo::value() const
{
    static const TL::Meter kNoMeter;
    return item_->as_string(meter_ != nullptr ? *meter_ : kNoMeter);
}

void Tempo::meter(const TL::Meter* inForce)
{
    meter_ = inForce;
}

} // namespace gui
