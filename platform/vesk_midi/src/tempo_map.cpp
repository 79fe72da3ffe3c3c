/*
 * Converts between ticks and seconds across tempo changes. The constructor turns the tempo list
 * into segments, each with its start tick, its start in seconds and its seconds per tick; both
 * lookups find the segment by binary search and go on linearly from its start.
 */
#include "vesk_midi/tempo_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "vesk_core/show_data.h"

namespace vesk_midi {

namespace {

// The tempo of a MIDI file before its first tempo entry: 120 quarters a minute.
constexpr uint32_t kDefaultMicrosecondsPerQuarter = 500000;

// Tolerance for the rounding of SecondsAt when TickAt inverts it, in ticks.
constexpr double kTickTolerance = 1e-6;

} // namespace

TempoMap::TempoMap(const TL::TimelineSequence<TL::Tempo>& tempos, unsigned ticksPerQuarter)
{
    if (ticksPerQuarter == 0)
        throw std::invalid_argument("Ticks per quarter must be above 0");
    std::vector<TL::Tempo> sorted = tempos.elements();
    // Stable, so that among tempos on the same tick the last one listed stays last and wins below.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TL::Tempo& a, const TL::Tempo& b) { return a.tick < b.tick; });
    const double microsecondTicksPerQuarter = ticksPerQuarter * 1e6;
    // The segment at tick 0 gives both lookups a predecessor to step back to. At 480 ticks per
    // quarter its rate is 500000 / 480e6 seconds, so tick 480 lies at 0.5 seconds.
    segments_ = {{0, 0.0, kDefaultMicrosecondsPerQuarter / microsecondTicksPerQuarter}};
    for (const TL::Tempo& tempo : sorted) {
        const Segment& last = segments_.back();
        const double seconds = last.seconds + (tempo.tick - last.tick) * last.secondsPerTick;
        const double secondsPerTick = tempo.us_per_quarter / microsecondTicksPerQuarter;
        // Replacing the rate instead of adding a segment keeps the start ticks strictly ascending;
        // a tempo at tick 0 thus overrides the default.
        if (tempo.tick == last.tick)
            segments_.back().secondsPerTick = secondsPerTick;
        else
            segments_.push_back({tempo.tick, seconds, secondsPerTick});
    }
}

TempoMap::TempoMap(const SongData& song)
    : TempoMap(song.GetTimeline().GetTempos(), song.GetTicksPerQuarter())
{
}

double TempoMap::SecondsAt(uint32_t tick) const
{
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                        [](uint32_t t, const Segment& s) { return t < s.tick; });
    const Segment& segment = *std::prev(after);
    return segment.seconds + (tick - segment.tick) * segment.secondsPerTick;
}

uint32_t TempoMap::TickAt(double seconds) const
{
    // Written as a negation so that NaN gives 0 as well.
    if (!(seconds > 0.0))
        return 0;
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), seconds,
                                        [](double s, const Segment& segment) { return s < segment.seconds; });
    const Segment& segment = *std::prev(after);
    // A tempo of 0 microseconds per quarter would otherwise divide by zero.
    if (segment.secondsPerTick <= 0.0)
        return segment.tick;
    // A result of 479.9999999 for tick 480 becomes 480.0000009 and is floored to 480, not 479.
    const double ticks = std::floor((seconds - segment.seconds) / segment.secondsPerTick + kTickTolerance);
    const double tick = segment.tick + ticks;
    constexpr double kLastTick = std::numeric_limits<uint32_t>::max();
    // Compared before the cast, since converting a double beyond the range of uint32_t is
    // undefined.
    return tick >= kLastTick ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(tick);
}

} // namespace vesk_midi
