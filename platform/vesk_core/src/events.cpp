#include "vesk_core/events.h"

#include <cstdio>

namespace CL {

Vamp::~Vamp() = default;
Repeat::~Repeat() = default;
Cut::~Cut() = default;
Transpose::~Transpose() = default;
Fermata::~Fermata() = default;

TempoScale::TempoScale(uint32_t start, uint32_t end, std::string id, double factor)
    : EventKind(start, end, std::move(id))
{
    set_float_value(factor);
}

TempoScale::~TempoScale() = default;

std::string TempoScale::value() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", float_value());
    return text;
}

bool TempoScale::ValueWithinRange() const { return float_value() >= 0.5 && float_value() <= 2.0; }

Marker::Marker(uint32_t tick, std::string name, std::string id)
    : EventKind(tick, 0, std::move(id))
{
    set_value(name);
}

Marker::Marker(const cmn::VeskEvent& event)
    : Marker(event.abs_time(), event.value(), event.EventId())
{
}

Marker::~Marker() = default;

Click::~Click() = default;

uint32_t Click::ClocksPerClick(uint8_t thirtySecondsPerQuarter) const
{
    if (thirtySecondsPerQuarter == 0 || int_value() <= 0) {
        return 0;
    }
    return static_cast<uint32_t>(int_value()) * 24u / thirtySecondsPerQuarter;
}

Caesura::Caesura(uint32_t tick, std::string id, uint32_t versionTarget)
    : EventKind(tick, 0, std::move(id))
{
    set_version_target(versionTarget);
}

Caesura::~Caesura() = default;

Sfx::Sfx(uint32_t start, uint32_t end, std::string id, SfxProperties properties, bool ambient)
    : EventKind(start, 0, std::move(id))
{
    if (ambient) {
        set_code(ambient_code);
        set_end(end);
    }
    set_sfx_properties(properties);
}

Sfx::~Sfx() = default;

Osc::Osc(uint32_t tick, std::string id, OscProperties properties)
    : EventKind(tick, 0, std::move(id))
{
    set_osc_properties(properties);
}

Osc::~Osc() = default;

std::shared_ptr<cmn::VeskEvent> CopyVeskEvent(const cmn::VeskEvent& e)
{
    return std::shared_ptr<cmn::VeskEvent>(e.Clone());
}

} // namespace CL
