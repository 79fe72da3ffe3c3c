/*
 * Keeps the song's unscaled volume beside the last value sent for each channel. Apply scales
 * messages passing through and Rescale catches up when the level moves: a song value of 100 goes
 * out as 50 at level 0.5.
 */
#include "playback_channel_volume.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kChannelVolume = 7;
} // namespace

PlaybackChannelVolume::PlaybackChannelVolume()
{
    Reset();
}

void PlaybackChannelVolume::Apply(sequencer::ScheduledEvent& event, double level)
{
    const uint8_t channel = event.Channel();
    // Marked before the message is filtered, so a channel that has only played notes also follows
    // a fade, from the default volume.
    used_.set(channel);
    if (event.Kind() != kControlChange || event.size < 3 || event.bytes[1] != kChannelVolume)
        return;
    songVolume_[channel] = event.bytes[2];
    event.bytes[2] = Scaled(songVolume_[channel], level);
    sent_[channel] = event.bytes[2];
}

void PlaybackChannelVolume::Rescale(double level, std::vector<sequencer::ScheduledEvent>& out)
{
    for (uint8_t channel = 0; channel < 16; ++channel) {
        if (!used_.test(channel))
            continue;
        const uint8_t value = Scaled(songVolume_[channel], level);
        // Small level steps often round to the same value; nothing is sent for those.
        if (value == sent_[channel])
            continue;
        sent_[channel] = value;
        out.push_back({0, {static_cast<uint8_t>(kControlChange | channel), kChannelVolume, value}, 3});
    }
}

void PlaybackChannelVolume::Reset()
{
    songVolume_.fill(kDefaultVolume);
    sent_.fill(kDefaultVolume);
    used_.reset();
}

uint8_t PlaybackChannelVolume::Scaled(uint8_t volume, double level)
{
    const double scaled = std::round(volume * std::clamp(level, 0.0, 1.0));
    return static_cast<uint8_t>(std::clamp(scaled, 0.0, 127.0));
}
