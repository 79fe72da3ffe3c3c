#pragma once

#include <cstdint>
#include <list>
#include <memory_resource>
#include <ostream>

#include "vesk_core/events.h"

// A caesura with the beats that count in to it: up to five beat ticks, ascending, ending on the
// first beat at or after the caesura. A caesura with no beat before it has no countdown.
// Allocator-aware: a copy made into a pmr container keeps its countdown in that container's
// resource.
class CountdownCaesura : public CL::Caesura {
public:
    using allocator_type = std::pmr::polymorphic_allocator<>;

    CountdownCaesura();
    // Chooses the countdown from the song's beat ticks (ascending).
    CountdownCaesura(unsigned tickIndex, std::list<unsigned> beatTicks);
    CountdownCaesura(const CountdownCaesura& other);
    CountdownCaesura(CountdownCaesura&& other);
    CountdownCaesura(const CountdownCaesura& other, const allocator_type& allocator);
    CountdownCaesura(CountdownCaesura&& other, const allocator_type& allocator);
    CountdownCaesura& operator=(const CountdownCaesura& other);
    CountdownCaesura& operator=(CountdownCaesura&& other);
    ~CountdownCaesura() override;

    unsigned GetTickIndex() const;
    uint32_t end() const override;
    // The first countdown beat; the caesura tick when there is no countdown.
    unsigned GetFirstCountdownTickIndex() const;
    // Countdown beats still to come after the tick.
    int GetCountdown(unsigned tick) const;
    // On a countdown beat the beats left after it (0 on the last); -1 elsewhere.
    int GetCountdownAtTickIndex(unsigned tick) const;
    // First countdown beat <= tick < caesura tick.
    bool WithinCountdownRange(unsigned tick) const;

    bool GetZeroCountHasBeenReported() const;
    void SetZeroCountHasBeenReported();

    // Same caesura tick.
    bool operator==(const CountdownCaesura& other) const;

    using CL::Caesura::WriteString;
    void WriteString(std::ostream& os) const override;

private:
    std::pmr::list<unsigned> countdown_;
    bool zeroCountReported_ = false;
};
