/*
 * Builds the bench's song in memory: the length in seconds becomes whole bars, then one track per
 * channel is filled with evenly spaced notes.
 */
#include "dense_show.h"

#include <cmath>

namespace {

constexpr double kBeatsPerMinute = 180.0;
constexpr uint16_t kTicksPerQuarter = 480;
constexpr uint32_t kThirtySecond = kTicksPerQuarter / 8;
constexpr uint8_t kChannels = 16;

} // namespace

vesk::fixtures::ShowBuilder DenseShow(double seconds)
{
    vesk::fixtures::ShowBuilder builder("Bench", "Dense Show");
    vesk::fixtures::SongBuilder& song = builder.AddSong("1", "Dense");
    // Rounded up, plus one spare bar: 10 s is 30 beats or 7.5 bars, so 8 + 1 = 9.
    const auto bars = static_cast<uint32_t>(std::ceil(seconds * kBeatsPerMinute / 60.0 / 4.0)) + 1;
    song.TicksPerQuarter(kTicksPerQuarter).Meter(0, 4, 4).Tempo(0, kBeatsPerMinute).Bars(bars);
    const uint32_t end = song.BarTick(bars + 1);
    for (uint8_t channel = 0; channel < kChannels; ++channel) {
        song.Track({.channel = channel, .name = "Channel " + std::to_string(channel + 1)});
        for (uint32_t tick = 0; tick < end; tick += kThirtySecond) {
            // Notes cycle through 48 to 71; the channel shifts the cycle, so the 16 channels sound
            // different notes at any tick.
            const auto note = static_cast<uint8_t>(48 + (tick / kThirtySecond + channel) % 24);
            song.Note(channel, tick, note, 100, kThirtySecond / 2);
        }
    }
    return builder;
}
