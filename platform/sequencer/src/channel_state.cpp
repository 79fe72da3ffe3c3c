/*
 * Keeps two records of the messages passed to Observe: which notes are sounding on each channel,
 * and which channels have been used at all. SilenceMessages turns these into note-offs and pedal
 * releases without changing them, so it gives the same messages again until note-offs are observed
 * or Clear empties both records.
 */
#include "sequencer/channel_state.h"

namespace sequencer {

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kSustain = 64;

} // namespace

void ChannelState::Observe(const uint8_t* bytes, size_t size)
{
    // System messages have no channel: F8 would otherwise count as channel 8.
    if (size == 0 || bytes[0] < 0x80 || bytes[0] >= 0xF0)
        return;
    const ScheduledEvent event{0,
                               {bytes[0], size > 1 ? bytes[1] : uint8_t(0), size > 2 ? bytes[2] : uint8_t(0)},
                               static_cast<uint8_t>(size)};
    const uint8_t channel = event.Channel();
    used_.set(channel);
    if (size < 3)
        return;
    const uint8_t note = event.bytes[1] & 0x7F;
    if (event.IsNoteOn())
        sounding_[channel].set(note);
    else if (event.IsNoteOff())
        sounding_[channel].reset(note);
}

void ChannelState::SilenceMessages(std::vector<ScheduledEvent>& messages) const
{
    messages.clear();
    for (uint8_t channel = 0; channel < 16; ++channel) {
        for (uint8_t note = 0; note < 128; ++note) {
            if (sounding_[channel].test(note))
                messages.push_back({0, {uint8_t(kNoteOff | channel), note, 0}, 3});
        }
    }
    // Every used channel gets sustain off, even with no note recorded, because a held pedal keeps
    // released notes ringing.
    for (uint8_t channel = 0; channel < 16; ++channel) {
        if (used_.test(channel))
            messages.push_back({0, {uint8_t(kControlChange | channel), kSustain, 0}, 3});
    }
}

void ChannelState::Clear()
{
    sounding_ = {};
    used_.reset();
}

} // namespace sequencer
