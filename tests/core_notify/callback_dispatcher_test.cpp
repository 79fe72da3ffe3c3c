/*
 * Tests a dispatcher that calls subscribers by event name, on one thread and across several.
 * Subscriptions are tied to a target address, and removing a target drops its callbacks. The
 * single-thread tests record the calls in a list and compare their order. The threaded ones use
 * promises, futures and atomics to show that a removal waits for a running call and that changes
 * during delivery lose nothing.
 */
#include "vesk_core/callback_dispatcher.h"

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using notify::CallbackDispatcher;

// Guards against a hang: a deadlock fails the test instead of stalling the run.
constexpr auto kDeadlockGuard = std::chrono::seconds(20);

// The integers serve only as distinct target addresses; their values are not read. The list of
// calls has no lock, so tests in which callbacks may run at the same time count with an atomic
// instead.
class CallbackDispatcherTest : public ::testing::Test {
protected:
    CallbackDispatcher dispatcher;
    int first = 0;
    int second = 0;
    int third = 0;
    std::vector<std::string> calls;
};

TEST_F(CallbackDispatcherTest, DeliversToSubscribersOfTheNameInSubscriptionOrderWithPayload)
{
    int payload = 7;
    dispatcher.AddCallback(
        &first, "a", [&](void* p) { calls.push_back("first " + std::to_string(*static_cast<int*>(p))); });
    dispatcher.AddCallback(&second, "b", [&](void*) { calls.push_back("second"); });
    dispatcher.AddCallback(&third, "a", [&](void*) { calls.push_back("third"); });

    dispatcher.Notify("a", &payload);
    // A name without subscribers is accepted and does nothing.
    dispatcher.Notify("nobody", nullptr);

    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third"}));
}

// The first "outer" records itself, then "inner" through the nested Notify, and only then adds the
// third subscriber and removes itself. The second "outer" finds no one, and the last Notify
// reaches both "inner" subscribers. The self-removal must not wait for the call it is made from,
// or the thread would block on itself.
TEST_F(CallbackDispatcherTest, SubscriberMayNotifyAddAndRemoveOnTheSameThread)
{
    dispatcher.AddCallback(&first, "outer", [&](void*) {
        calls.push_back("outer");
        dispatcher.Notify("inner", nullptr);
        dispatcher.AddCallback(&third, "inner", [&](void*) { calls.push_back("added"); });
        dispatcher.RemoveCallbacksForTarget(&first);
    });
    dispatcher.AddCallback(&second, "inner", [&](void*) { calls.push_back("inner"); });

    dispatcher.Notify("outer", nullptr);
    dispatcher.Notify("outer", nullptr);
    dispatcher.Notify("inner", nullptr);

    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "inner", "added"}));
}

TEST_F(CallbackDispatcherTest, SubscriberRemovedDuringDeliveryIsNotCalledFromTheSnapshot)
{
    dispatcher.AddCallback(&first, "a", [&](void*) {
        calls.push_back("first");
        // The second subscriber was already due in this delivery, so its removal has to be checked
        // again just before each call. The third must still be reached.
        dispatcher.RemoveCallbacksForTarget(&second);
    });
    dispatcher.AddCallback(&second, "a", [&](void*) { calls.push_back("second"); });
    dispatcher.AddCallback(&third, "a", [&](void*) { calls.push_back("third"); });

    dispatcher.Notify("a", nullptr);

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST_F(CallbackDispatcherTest, ExceptionPassesToNotifierAndLaterSubscribersAreSkipped)
{
    dispatcher.AddCallback(&first, "a", [&](void*) { throw std::runtime_error("subscriber failed"); });
    dispatcher.AddCallback(&second, "a", [&](void*) { calls.push_back("second"); });

    // Thrown on another thread, so a leaked in-flight mark would make the removal below wait forever.
    std::thread notifier([&] { EXPECT_THROW(dispatcher.Notify("a", nullptr), std::runtime_error); });
    notifier.join();
    auto removal = std::async(std::launch::async, [&] { dispatcher.RemoveCallbacksForTarget(&first); });

    ASSERT_EQ(removal.wait_for(kDeadlockGuard), std::future_status::ready);
    EXPECT_TRUE(calls.empty());
    // The failed delivery left the second subscription intact, so it is called once the throwing
    // one is gone.
    dispatcher.Notify("a", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(CallbackDispatcherTest, RemovalWaitsForACallRunningOnAnotherThread)
{
    // Two signals fix the order. The removal starts only when the callback is known to be running,
    // and the callback goes on only when the remover has started.
    std::promise<void> entered;
    std::promise<void> removerStarted;
    auto removerStartedFuture = removerStarted.get_future();
    std::atomic<bool> callFinished{false};
    dispatcher.AddCallback(&first, "a", [&](void*) {
        entered.set_value();
        removerStartedFuture.wait();
        // Gives the remover time to get into its removal while this call is still running.
        for (int i = 0; i < 1000; ++i)
            std::this_thread::yield();
        callFinished = true;
    });

    std::thread notifier([&] { dispatcher.Notify("a", nullptr); });
    entered.get_future().wait();
    auto removal = std::async(std::launch::async, [&] {
        removerStarted.set_value();
        dispatcher.RemoveCallbacksForTarget(&first);
        // Read right after the removal returned, so false would mean that it did not wait for the
        // callback.
        return callFinished.load();
    });

    ASSERT_EQ(removal.wait_for(kDeadlockGuard), std::future_status::ready);
    EXPECT_TRUE(removal.get()) << "removal returned while the callback still ran";
    notifier.join();
}

TEST_F(CallbackDispatcherTest, ConcurrentNotifyAndSubscriptionChangesStayConsistent)
{
    std::atomic<int> delivered{0};
    dispatcher.AddCallback(&first, "a", [&](void*) { ++delivered; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread subscribes with the address of its own local variable, so its removals
            // cannot touch the subscriptions of the others.
            int target = t;
            for (int i = 0; i < 500; ++i) {
                dispatcher.AddCallback(&target, "a", [](void*) {});
                dispatcher.Notify("a", nullptr);
                dispatcher.RemoveCallbacksForTarget(&target);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    // The first subscriber stays throughout, so each of the 4 * 500 = 2000 notifications must
    // reach it exactly once, whatever the other subscriptions do meanwhile.
    EXPECT_EQ(delivered, 4 * 500);
}

} // namespace
