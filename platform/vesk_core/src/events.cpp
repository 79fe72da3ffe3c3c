/*
 * Gives each event kind its own Clone, so a caller holding only a cmn::VeskEvent reference can
 * copy the full concrete object, and sets up the kinds that carry a value. The constructors pass
 * start, end and id to the EventKind base and then store the kind's own value through setters.
 * Kinds placed on a single tick pass 0 as their end.
 */
#include "vesk_core/events.h"

#include <algorithm>
#include <cstdio>

namespace CL {

std::unique_ptr<cmn::VeskEvent> Vamp::Clone() const
{
    return std::make_unique<Vamp>(*this);
}
std::unique_ptr<cmn::VeskEvent> Repeat::Clone() const
{
    return std::make_unique<Repeat>(*this);
}
std::unique_ptr<cmn::VeskEvent> Cut::Clone() const
{
    return std::make_unique<Cut>(*this);
}
std::unique_ptr<cmn::VeskEvent> Transpose::Clone() const
{
    return std::make_unique<Transpose>(*this);
}
std::unique_ptr<cmn::VeskEvent> Fermata::Clone() const
{
    return std::make_unique<Fermata>(*this);
}

TempoScale::TempoScale(uint32_t start, uint32_t end, std::string id, double factor)
    : EventKind(start, end, std::move(id))
{
    set_float_value(factor);
}

std::unique_ptr<cmn::VeskEvent> TempoScale::Clone() const
{
    return std::make_unique<TempoScale>(*this);
}

// Rounds to two decimals, so the text can differ from the stored number: 0.756 gives "0.76".
std::string TempoScale::value() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", float_value());
    return text;
}

bool TempoScale::ValueWithinRange() const
{
    return float_value() >= kMinimumFactor && float_value() <= kMaximumFactor;
}

// An out-of-range factor stays stored as it is; only the value returned here is limited.
double TempoScale::PlayableFactor() const
{
    return std::clamp(float_value(), kMinimumFactor, kMaximumFactor);
}

Marker::Marker(uint32_t tick, std::string name, std::string id)
    : EventKind(tick, 0, std::move(id))
{
    set_value(name);
}

// Takes over only tick, text and id; an end on the source event is dropped.
Marker::Marker(const cmn::VeskEvent& event)
    : Marker(event.abs_time(), event.value(), event.EventId())
{
}

std::unique_ptr<cmn::VeskEvent> Marker::Clone() const
{
    return std::make_unique<Marker>(*this);
}

std::unique_ptr<cmn::VeskEvent> Click::Clone() const
{
    return std::make_unique<Click>(*this);
}

// Returns 0 when no rate can be worked out. Otherwise the division drops the remainder: a value of
// 4 with 8 thirty-seconds per quarter gives 4 * 24 / 8 = 12 clocks.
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

std::unique_ptr<cmn::VeskEvent> Caesura::Clone() const
{
    return std::make_unique<Caesura>(*this);
}

Sfx::Sfx(uint32_t start, uint32_t end, std::string id, SfxProperties properties, bool ambient)
    : EventKind(start, 0, std::move(id))
{
    // Without ambient the end argument is ignored and the end stays 0.
    if (ambient) {
        set_code(ambient_code);
        set_end(end);
    }
    set_sfx_properties(properties);
}

std::unique_ptr<cmn::VeskEvent> Sfx::Clone() const
{
    return std::make_unique<Sfx>(*this);
}

Osc::Osc(uint32_t tick, std::string id, OscProperties properties)
    : EventKind(tick, 0, std::move(id))
{
    set_osc_properties(properties);
}

std::unique_ptr<cmn::VeskEvent> Osc::Clone() const
{
    return std::make_unique<Osc>(*this);
}

std::shared_ptr<cmn::VeskEvent> CopyVeskEvent(const cmn::VeskEvent& e)
{
    return std::shared_ptr<cmn::VeskEvent>(e.Clone());
}

} // namespace CL
