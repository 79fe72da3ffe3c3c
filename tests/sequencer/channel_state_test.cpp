/*
 * Feeds raw MIDI messages to a ChannelState one at a time and compares, as plain bytes, the
 * messages it then gives to silence what still sounds.
 */
#include <gtest/gtest.h>

#include "sequencer/channel_state.h"
#include "song_fixtures.h"

namespace {

using sequencer::ChannelState;
using sequencer::testing::Bytes;
using Messages = std::vector<std::vector<uint8_t>>;

Messages Silence(const ChannelState& state)
{
    // Starts with a leftover note-on, so a call that appended instead of replacing would fail even
    // the check on a fresh state.
    std::vector<sequencer::ScheduledEvent> messages{
        sequencer::ScheduledEvent{0, {0x90, 1, 1}, 3}}; // replaced
    state.SilenceMessages(messages);
    Messages out;
    for (const sequencer::ScheduledEvent& event : messages)
        out.push_back(Bytes(event));
    return out;
}

void Observe(ChannelState& state, const Messages& messages)
{
    for (const std::vector<uint8_t>& message : messages)
        state.Observe(message.data(), message.size());
}

TEST(ChannelStateTest, SilencesOnlySoundingNotesThenReleasesSustainOnUsedChannels)
{
    ChannelState state;
    EXPECT_TRUE(Silence(state).empty());

    Observe(state, {{0x90, 60, 100},
                    {0x90, 64, 100},
                    {0x80, 60, 0}, // ended by a note-off
                    {0x92, 40, 90},
                    {0x92, 40, 0}, // ended by a note-on of velocity 0
                    {0x95, 72, 90},
                    {0xB7, 64, 127}, // sustain on a channel without notes
                    {0xF8},          // not a channel message
                    {0xF0, 0x7E, 0xF7}});
    // Notes 64 and 72 still sound, so their note-offs come first. Sustain then goes to 0 on
    // channels 0, 2, 5 and 7, on channel 2 too although its one note has ended.
    EXPECT_EQ(
        Silence(state),
        (Messages{{0x80, 64, 0}, {0x85, 72, 0}, {0xB0, 64, 0}, {0xB2, 64, 0}, {0xB5, 64, 0}, {0xB7, 64, 0}}));

    state.Clear();
    EXPECT_TRUE(Silence(state).empty());
}

} // namespace
