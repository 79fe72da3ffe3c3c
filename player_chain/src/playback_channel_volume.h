#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "sequencer/scheduled_event.h"

// Channel volume (controller 7) under the output level: the song's own value per channel is kept
// and what goes out is that value times the level, re-sent when the level changes.
class PlaybackChannelVolume {
public:
    PlaybackChannelVolume();

    // Scales a controller-7 message of the song in place and notes the channel as used.
    void Apply(sequencer::ScheduledEvent& event, double level);
    // Controller-7 messages for the used channels whose scaled volume differs from the last sent.
    void Rescale(double level, std::vector<sequencer::ScheduledEvent>& out);
    // A new song: every channel back to the default volume, none used.
    void Reset();

private:
    static constexpr uint8_t kDefaultVolume = 100;
    static uint8_t Scaled(uint8_t volume, double level);

    std::array<uint8_t, 16> songVolume_{};
    std::array<uint8_t, 16> sent_{};
    std::bitset<16> used_;
};
