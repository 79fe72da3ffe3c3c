/*
 * Places timing clocks and song positions by whole-number arithmetic counted from the origin, so
 * no rounding error builds up between calls; floating point enters only with the times from the
 * tempo map. Clocks works on half-open tick ranges, so adjoining calls neither repeat nor skip a
 * clock. The tick ResumeAt returns is that of a clock which Clocks yields too.
 */
#include "sequencer/midi_clock.h"

#include <algorithm>
#include <stdexcept>

namespace sequencer {

namespace {

constexpr uint64_t kClocksPerQuarter = 24;
constexpr uint64_t kSixteenthsPerQuarter = 4;
constexpr uint64_t kClocksPerSixteenth = kClocksPerQuarter / kSixteenthsPerQuarter;
constexpr uint64_t kLargestSongPosition = 0x3FFF;

} // namespace

MidiClockGenerator::MidiClockGenerator(const TempoMap& tempo, uint32_t ticksPerQuarter, uint32_t originTick)
    : tempo_(tempo)
    , ticksPerQuarter_(ticksPerQuarter)
    , origin_(originTick)
{
    if (ticksPerQuarter == 0)
        throw std::invalid_argument("MIDI clock needs a resolution above 0");
}

void MidiClockGenerator::Clocks(uint32_t from, uint32_t to, std::vector<ClockPulse>& out) const
{
    out.clear();
    if (to <= origin_ || to <= from)
        return;
    // Clock k lies k * tpq / 24 ticks after the origin and goes out with the tick that rounds
    // that up: it belongs to [from, to) when (from - origin - 1) * 24 < k * tpq <= (to - origin - 1) * 24.
    const uint64_t relativeFrom = from > origin_ ? from - origin_ : 0;
    const uint64_t last = (to - origin_ - 1) * kClocksPerQuarter;
    // First clock whose rounded-up tick is not below `from`: at 480 ticks a quarter, origin 0 and
    // from 21, 20 * 24 / 480 + 1 = 2, the clock at tick 40. Zero is handled apart because 0 - 1
    // would wrap around.
    uint64_t k = relativeFrom == 0 ? 0 : (relativeFrom - 1) * kClocksPerQuarter / ticksPerQuarter_ + 1;
    for (; k * ticksPerQuarter_ <= last; ++k) {
        const uint64_t scaled = k * ticksPerQuarter_;
        const auto whole = static_cast<uint32_t>(origin_ + scaled / kClocksPerQuarter);
        const uint64_t part = scaled % kClocksPerQuarter;
        double seconds = tempo_.SecondsAt(whole);
        // Tempo changes only on whole ticks: within one tick time runs evenly.
        if (part != 0)
            seconds +=
                (tempo_.SecondsAt(whole + 1) - seconds) * static_cast<double>(part) / kClocksPerQuarter;
        // At 100 ticks a quarter clock 1 lies at 100 / 24, tick 4 and 4/24: it goes out with tick
        // 5 but keeps the time of its exact position.
        out.push_back({whole + (part != 0 ? 1u : 0u), seconds});
    }
}

std::vector<ClockPulse> MidiClockGenerator::Clocks(uint32_t from, uint32_t to) const
{
    std::vector<ClockPulse> pulses;
    Clocks(from, to, pulses);
    return pulses;
}

ClockResume MidiClockGenerator::ResumeAt(uint32_t tick) const
{
    const uint64_t relative = tick > origin_ ? tick - origin_ : 0;
    // Rounds up: at 480 ticks a quarter, 130 ticks after the origin give (520 + 479) / 480 = 2, so
    // playing resumes 240 ticks after it.
    const uint64_t sixteenth = (relative * kSixteenthsPerQuarter + ticksPerQuarter_ - 1) / ticksPerQuarter_;
    const uint64_t clockTicks = sixteenth * kClocksPerSixteenth * ticksPerQuarter_;
    const auto resumeTick =
        static_cast<uint32_t>(origin_ + (clockTicks + kClocksPerQuarter - 1) / kClocksPerQuarter);
    const uint64_t position = std::min(sixteenth, kLargestSongPosition);
    return {resumeTick,
            {kSongPosition, static_cast<uint8_t>(position & 0x7F), static_cast<uint8_t>(position >> 7)}};
}

} // namespace sequencer
