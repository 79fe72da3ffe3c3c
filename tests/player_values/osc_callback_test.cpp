#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "initializing_osc_callback.h"
#include "player_core_testing/recording_osc_callback.h"

namespace {

using vesk::fixtures::RecordingOscCallback;

// The id is derived from the message: Cue("/go/1", 1000) gets the id "id-/go/1" and tick 1000.
CL::Osc Cue(const std::string& message, uint32_t tick = 0)
{
    return CL::Osc(tick, "id-" + message, CL::OscProperties(message, "net"));
}

using Received = std::vector<std::pair<std::string, unsigned>>;

// The messages and delays a recorder was given.
Received MessagesAndDelays(const RecordingOscCallback& callback)
{
    Received received;
    for (const vesk::fixtures::ReceivedCue& cue : callback.Cues())
        received.emplace_back(cue.message, cue.delayMs);
    return received;
}

TEST(InitializingOscCallback, ReplaysHeldCuesOldestFirstWithTheirDelays)
{
    InitializingOscCallback initializing;
    // The earlier cue has the later tick, 1000 against 900, so replaying by tick instead of by
    // arrival would fail the comparison.
    initializing.EnqueueEvent(Cue("/go/1", 1000), 20);
    initializing.EnqueueEvent(Cue("/go/2", 900), 0);

    auto real = std::make_shared<RecordingOscCallback>();
    initializing.HandOverTo(real);
    EXPECT_EQ(MessagesAndDelays(*real), (Received{{"/go/1", 20}, {"/go/2", 0}}));

    // A cue that reaches the old callback late goes on to the new one; a second hand-over replays
    // nothing again.
    initializing.EnqueueEvent(Cue("/go/3"), 5);
    initializing.HandOverTo(std::make_shared<RecordingOscCallback>());
    EXPECT_EQ(MessagesAndDelays(*real), (Received{{"/go/1", 20}, {"/go/2", 0}, {"/go/3", 5}}));
}

TEST(InitializingOscCallback, RefusesToExecuteAndHoldsNothingForIt)
{
    InitializingOscCallback initializing;
    initializing.EnqueueEvent(Cue("/held"), 1);
    try {
        initializing.ExecuteEvent(Cue("/now"), 0);
        // FAIL returns from the test and throws no runtime_error, so the catch below cannot hide
        // it.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Osc command is not supported during initialization");
    }
    auto real = std::make_shared<RecordingOscCallback>();
    initializing.HandOverTo(real);
    EXPECT_EQ(MessagesAndDelays(*real), (Received{{"/held", 1}}));
}

TEST(InitializingOscCallback, HandOverToNoCallbackDropsTheCues)
{
    auto initializing = std::make_shared<InitializingOscCallback>();
    initializing->EnqueueEvent(Cue("/a"), 1);
    initializing->HandOverTo(nullptr);
    initializing->EnqueueEvent(Cue("/b"), 2);

    // Neither the held cue nor the later one is kept for a callback installed afterwards.
    auto late = std::make_shared<RecordingOscCallback>();
    initializing->HandOverTo(late);
    initializing->EnqueueEvent(Cue("/c"), 3);
    EXPECT_TRUE(late->Cues().empty());
}

TEST(InitializingOscCallback, LosesNoCueHandedOverWhileItIsReplaced)
{
    constexpr int kCues = 2000;
    auto initializing = std::make_shared<InitializingOscCallback>();
    auto real = std::make_shared<RecordingOscCallback>();

    // The delay doubles as a sequence number, 0 to 1999, so a lost or reordered cue shows whether
    // it was held or forwarded.
    std::thread playback([&] {
        for (int i = 0; i < kCues; ++i)
            initializing->EnqueueEvent(Cue("/c"), static_cast<unsigned>(i));
    });
    initializing->HandOverTo(real);
    playback.join();

    const Received received = MessagesAndDelays(*real);
    // A fatal check, because the loop below indexes up to kCues.
    ASSERT_EQ(received.size(), static_cast<size_t>(kCues));
    for (int i = 0; i < kCues; ++i)
        EXPECT_EQ(received[i].second, static_cast<unsigned>(i)) << "cue " << i << " out of order";
}

} // namespace
