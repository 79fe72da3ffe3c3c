#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vesk_core/event_properties.h"
#include "vesk_core/vesk_event.h"

namespace CL {

// Common part of the event kinds: the code constant. Each kind defines Clone out of line, which
// also anchors its type information in this library.
template <uint8_t Code>
class EventKind : public cmn::VeskEvent {
public:
    static const uint8_t evt_code = Code;

protected:
    EventKind()
        : VeskEvent(Code, 0, 0, std::string())
    {
    }
    EventKind(uint32_t start, uint32_t end, std::string id)
        : VeskEvent(Code, start, end, std::move(id))
    {
    }
};

// A paired kind whose value is one integer.
template <uint8_t Code>
class IntSpanEvent : public EventKind<Code> {
public:
    IntSpanEvent() = default;
    IntSpanEvent(uint32_t start, uint32_t end, std::string id, int value)
        : EventKind<Code>(start, end, std::move(id))
    {
        this->set_int_value(value);
    }
};

// Loops start..end count times; 0 loops until released.
class Vamp : public IntSpanEvent<64> {
public:
    using IntSpanEvent::IntSpanEvent;
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// Plays start..end count times.
class Repeat : public IntSpanEvent<65> {
public:
    using IntSpanEvent::IntSpanEvent;
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// Jumps from start to end.
class Cut : public IntSpanEvent<66> {
public:
    using IntSpanEvent::IntSpanEvent;
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// Transposes start..end by a number of half steps.
class Transpose : public IntSpanEvent<67> {
public:
    using IntSpanEvent::IntSpanEvent;
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// Scales the tempo of start..end by a factor; value() is the factor as "%.2f".
class TempoScale : public EventKind<68> {
public:
    TempoScale() = default;
    TempoScale(uint32_t start, uint32_t end, std::string id, double factor);
    std::unique_ptr<cmn::VeskEvent> Clone() const override;

    static constexpr double kMinimumFactor = 0.5;
    static constexpr double kMaximumFactor = 2.0;

    std::string value() const override;
    // True for factors from kMinimumFactor to kMaximumFactor.
    bool ValueWithinRange() const;
    // The factor played: the closest one within that range.
    double PlayableFactor() const;
};

// A named point of the song; value() is the name.
class Marker : public EventKind<69> {
public:
    Marker() = default;
    Marker(uint32_t tick, std::string name, std::string id);
    explicit Marker(const cmn::VeskEvent& event);
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// Changes the click of start..end; the value is the click's length in 32nd notes.
class Click : public IntSpanEvent<76> {
public:
    using IntSpanEvent::IntSpanEvent;
    std::unique_ptr<cmn::VeskEvent> Clone() const override;

    // MIDI clocks of one click, or 0 when the value or the meter gives none.
    uint32_t ClocksPerClick(uint8_t thirtySecondsPerQuarter) const;
};

// A section that plays through with the vamp light lit and the status "Skip"; leaving it early
// goes on at its end, and at its end it expires.
class Fermata : public IntSpanEvent<77> {
public:
    using IntSpanEvent::IntSpanEvent;
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// A stop with a beat countdown; the version target selects which caesuras are shown.
class Caesura : public EventKind<78> {
public:
    Caesura() = default;
    Caesura(uint32_t tick, std::string id, uint32_t versionTarget = 0);
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// A sound effect: code 81 at one tick, code 82 (ambient) over start..end.
class Sfx : public EventKind<81> {
public:
    static const uint8_t ambient_code = 82;

    Sfx() = default;
    Sfx(uint32_t start, uint32_t end, std::string id, SfxProperties properties, bool ambient = false);
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// An OSC cue sent when playback reaches its tick.
class Osc : public EventKind<83> {
public:
    Osc() = default;
    Osc(uint32_t tick, std::string id, OscProperties properties);
    std::unique_ptr<cmn::VeskEvent> Clone() const override;
};

// A copy of the event of its own kind.
std::shared_ptr<cmn::VeskEvent> CopyVeskEvent(const cmn::VeskEvent& e);

} // namespace CL
