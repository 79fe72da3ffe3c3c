#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sequencer/scheduled_event.h"

namespace sequencer {

// Which notes sound on each channel after the messages sent so far, to silence them on a stop,
// pause, jump or song change.
class ChannelState {
public:
    // Call after each message sent.
    void Observe(const uint8_t* bytes, size_t size);

    // A note-off (velocity 0) for every sounding note, then sustain off (controller 64 = 0) on
    // every channel a message was sent on. Ticks are 0. They replace what `messages` held (its
    // storage is reused). Send them, then Clear().
    void SilenceMessages(std::vector<ScheduledEvent>& messages) const;
    void Clear();

private:
    std::array<std::bitset<128>, 16> sounding_{};
    std::bitset<16> used_;
};

} // namespace sequencer
