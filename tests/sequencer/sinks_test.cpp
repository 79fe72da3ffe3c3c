/*
 * Checks the two places a message can be sent to: a RecordingSink, which keeps each message with
 * its deadline and send time, and a PortSink, which passes it to a numbered MIDI destination. The
 * first is filled from four threads at once, the second is tried against virtual destinations.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sequencer/port_sink.h"
#include "sequencer/recording_sink.h"
#include "vesk_midi/virtual_ports.h"

namespace {

using sequencer::PlaybackClock;

TEST(RecordingSinkTest, KeepsMessagesFromSeveralThreadsWithDeadlineAndSendTime)
{
    sequencer::RecordingSink sink;
    // Taken before any thread starts, so no send time can be earlier than it.
    const PlaybackClock::time_point deadline = PlaybackClock::now();
    std::vector<std::thread> senders;
    // Each thread has a channel to itself, so the channel in a recorded message tells which thread
    // sent it.
    for (uint8_t channel = 0; channel < 4; ++channel) {
        senders.emplace_back([&sink, channel, deadline] {
            for (uint8_t note = 0; note < 100; ++note) {
                const uint8_t bytes[3] = {uint8_t(0x90 | channel), note, 100};
                sink.Send(bytes, sizeof bytes, deadline);
            }
        });
    }
    // The count is final only once all senders have ended.
    for (std::thread& sender : senders)
        sender.join();

    EXPECT_EQ(sink.Messages().size(), 400u);
    const std::vector<sequencer::RecordedMessage> taken = sink.Take();
    ASSERT_EQ(taken.size(), 400u);
    EXPECT_TRUE(sink.Messages().empty()) << "Take forgets";
    // Starting from -1 makes the first note of each channel have to be 0.
    int lastNote[4] = {-1, -1, -1, -1};
    for (const sequencer::RecordedMessage& message : taken) {
        ASSERT_EQ(message.bytes.size(), 3u);
        const int channel = message.bytes[0] & 0x0F;
        EXPECT_EQ(message.bytes[1], lastNote[channel] + 1) << "one thread's messages stay in order";
        lastNote[channel] = message.bytes[1];
        EXPECT_EQ(message.deadline, deadline);
        EXPECT_GE(message.sentAt, deadline);
    }
}

TEST(PortSinkTest, SendsToItsDestinationAndDropsWhenThereIsNone)
{
    vesk_midi::testing::SetVirtualDestinations({"Synth A", "Synth B"});
    {
        sequencer::PortSink sink(1);
        ASSERT_TRUE(sink.IsOpen());
        const uint8_t bytes[3] = {0x90, 60, 100};
        sink.Send(bytes, sizeof bytes, PlaybackClock::now());
        EXPECT_EQ(vesk_midi::testing::TakeSentMessages(1),
                  (std::vector<std::vector<uint8_t>>{{0x90, 60, 100}}));
        EXPECT_TRUE(vesk_midi::testing::TakeSentMessages(0).empty());

        // Only indexes 0 and 1 exist, so this sink stays closed and its Send must simply return.
        sequencer::PortSink missing(7);
        EXPECT_FALSE(missing.IsOpen());
        missing.Send(bytes, sizeof bytes, PlaybackClock::now());
    }
    // The list of destinations outlives the test, so it is emptied for the next one, after the
    // inner scope has destroyed both sinks.
    vesk_midi::testing::SetVirtualDestinations({});
}

} // namespace
