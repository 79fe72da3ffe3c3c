/*
 * Turns a song log's caesuras into countdown caesuras once, at construction, and afterwards
 * answers queries by walking that vector from the front. The beat ticks are computed a single time
 * and handed to every caesura, which picks its own countdown from them.
 */
#include "caesura_counter.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <stdexcept>

#include "kit/cout_buffer.h"
#include "vesk_core/beat_ticks.h"
#include "vesk_core/caesura_targets.h"

CaesuraCounter::CaesuraCounter() = default;

CaesuraCounter::CaesuraCounter(const CL::SongLog& songLog, const TL::Timeline& timeline,
                               unsigned ticksPerQuarter, Alignment alignment)
{
    const uint32_t ignored = CL::GetCaesuraIgnoredVersionTarget();
    const std::list<uint32_t> beats =
        CreateBeatTicks(timeline.GetBarsBeats(), songLog.GetClicks(), timeline.GetMeters(), timeline.length,
                        static_cast<uint16_t>(ticksPerQuarter));
    for (const CL::Caesura& caesura : songLog.GetCaesuras()) {
        if (caesura.VersionTarget() == ignored)
            continue;
        // Only the caesura's tick goes through the alignment, the beats do not. The countdown is
        // thus chosen around the aligned tick.
        caesuras_.emplace_back(alignment(caesura.abs_time()), beats);
    }
}

CaesuraCounter::CaesuraCounter(const CaesuraCounter& other) = default;
CaesuraCounter::CaesuraCounter(CaesuraCounter&& other) = default;
CaesuraCounter& CaesuraCounter::operator=(const CaesuraCounter& other) = default;
CaesuraCounter& CaesuraCounter::operator=(CaesuraCounter&& other) = default;
CaesuraCounter::~CaesuraCounter() = default;

// Gives out the vector itself for changing. Adding or removing entries can invalidate references
// obtained from GetCountdownCaesuraAtTickIndex, and the order must stay ascending for
// HasCaesuraWithinCountdownRange.
std::vector<CountdownCaesura>& CaesuraCounter::GetCountdownCaesuras()
{
    return caesuras_;
}

const CountdownCaesura& CaesuraCounter::GetCountdownCaesuraAtTickIndex(unsigned tick) const
{
    const CountdownCaesura* found = FindAt_(tick);
    if (found == nullptr)
        throw std::logic_error("There is no CountdownCaesura at requested tick index.");
    return *found;
}

bool CaesuraCounter::HasCaesuraAtTickIndex(unsigned tick) const
{
    return FindAt_(tick) != nullptr;
}

bool CaesuraCounter::HasCaesuraWithinCountdownRange(unsigned tick) const
{
    for (const CountdownCaesura& caesura : caesuras_) {
        if (caesura.WithinCountdownRange(tick))
            return true;
        // The first caesura beyond the tick settles the answer, given ascending order: a later
        // caesura's countdown does not begin earlier than this one's, as both are chosen from the
        // same beats.
        if (caesura.GetTickIndex() > tick)
            return false;
    }
    return false;
}

void CaesuraCounter::PrintCaesuras()
{
    kit::CoutBuffer out;
    out << "CaesuraCounter" << kit::endl;
    for (const CountdownCaesura& caesura : caesuras_) {
        caesura.WriteString(out);
        out << "  at " << static_cast<const void*>(&caesura) << kit::endl;
    }
}

const CountdownCaesura* CaesuraCounter::FindAt_(unsigned tick) const
{
    // Matches the exact aligned tick; of several caesuras at one tick the first is returned.
    const auto found = std::find_if(caesuras_.begin(), caesuras_.end(),
                                    [tick](const CountdownCaesura& c) { return c.GetTickIndex() == tick; });
    return found == caesuras_.end() ? nullptr : &*found;
}
