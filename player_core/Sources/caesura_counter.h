#pragma once

#include <functional>
#include <vector>

#include "countdown_caesura.h"
#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"

// The countdown caesuras of one song, in the song log's order; caesuras whose version target is
// the ignored one are left out.
class CaesuraCounter {
public:
    using Alignment = std::function<unsigned(unsigned)>;

    CaesuraCounter();
    // The alignment maps each caesura's tick to the tick it is counted at.
    CaesuraCounter(const CL::SongLog& songLog, const TL::Timeline& timeline, unsigned ticksPerQuarter,
                   Alignment alignment);
    CaesuraCounter(const CaesuraCounter& other);
    CaesuraCounter(CaesuraCounter&& other);
    CaesuraCounter& operator=(const CaesuraCounter& other);
    CaesuraCounter& operator=(CaesuraCounter&& other);
    ~CaesuraCounter();

    std::vector<CountdownCaesura>& GetCountdownCaesuras();
    // std::logic_error when no caesura lies at the tick.
    const CountdownCaesura& GetCountdownCaesuraAtTickIndex(unsigned tick) const;
    bool HasCaesuraAtTickIndex(unsigned tick) const;
    // Whether a caesura up to the tick counts down over it.
    bool HasCaesuraWithinCountdownRange(unsigned tick) const;

    // Listing on standard output.
    void PrintCaesuras();

private:
    const CountdownCaesura* FindAt_(unsigned tick) const;

    std::vector<CountdownCaesura> caesuras_;
};
