/*
 * JACK's timing of the current period is converted to the steady clock, so that time points and
 * frame offsets can be turned into each other. Current measures the period's start and frame
 * length once, and the other two methods are linear conversions from those values.
 */
#include "vesk_midi/jack_period.h"

#include <limits>

namespace vesk_midi {

namespace {

constexpr int kClockReadings = 3;
constexpr int64_t kCloseEnoughUs = 2;

int64_t SteadyNs(std::chrono::steady_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

} // namespace

std::optional<JackPeriod> JackPeriod::Current(jack_client_t* client, jack_nframes_t frames)
{
    jack_nframes_t firstFrame = 0;
    jack_time_t startUs = 0;
    jack_time_t nextUs = 0;
    float periodUs = 0;
    // JACK gives cycle times only inside the process callback. A zero frame count or period would
    // make the frame length useless as a divisor.
    if (frames == 0 || jack_get_cycle_times(client, &firstFrame, &startUs, &nextUs, &periodUs) != 0 ||
        periodUs <= 0)
        return std::nullopt;
    // The steady clock read between two readings of JACK's: the closest pair of a few tries.
    int64_t startNs = 0;
    int64_t closest = std::numeric_limits<int64_t>::max();
    for (int attempt = 0; attempt < kClockReadings && closest > kCloseEnoughUs; ++attempt) {
        const jack_time_t before = jack_get_time();
        const int64_t steadyNs = SteadyNs(std::chrono::steady_clock::now());
        const jack_time_t after = jack_get_time();
        const auto apartUs = static_cast<int64_t>(after - before);
        if (apartUs < closest) {
            closest = apartUs;
            // The steady reading is taken as the midpoint of the pair. With a start at 1000,
            // before at 1200 and after at 1204, it lies 202 microseconds after the start. The
            // signed cast keeps a start later than the reading negative instead of wrapping.
            const double sinceStartUs =
                static_cast<double>(static_cast<int64_t>(before - startUs)) + apartUs / 2.0;
            startNs = steadyNs - static_cast<int64_t>(sinceStartUs * 1000.0);
        }
    }
    return JackPeriod(firstFrame, startNs, periodUs * 1000.0 / frames);
}

double JackPeriod::FramesUntil(std::chrono::steady_clock::time_point time) const
{
    // The result is negative for a time before the period and may exceed its length for a later
    // one.
    return static_cast<double>(SteadyNs(time) - startNs_) / nsPerFrame_;
}

std::chrono::steady_clock::time_point JackPeriod::TimeOfFrame(jack_nframes_t offset) const
{
    const auto ns = startNs_ + static_cast<int64_t>(offset * nsPerFrame_);
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
}

} // namespace vesk_midi
