#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace notify {

using Callback = std::function<void(void* payload)>;

// Name-keyed subscriptions, delivered synchronously on the notifying thread. Subscribers are
// called outside the lock, so they may notify, subscribe or unsubscribe themselves.
class CallbackDispatcher {
public:
    CallbackDispatcher();
    ~CallbackDispatcher();
    CallbackDispatcher(const CallbackDispatcher&) = delete;
    CallbackDispatcher& operator=(const CallbackDispatcher&) = delete;

    void AddCallback(void* target, const std::string& name, Callback fn);
    // Calls every live subscriber of the name in subscription order. A subscriber's exception
    // passes to the caller and the later subscribers are not called.
    void Notify(const std::string& name, void* payload);
    // After return no callback of the target starts, and none still runs on another thread.
    void RemoveCallbacksForTarget(void* target);

private:
    struct Subscription;
    class CallScope;

    std::vector<std::shared_ptr<Subscription>> SubscriptionsOf(const std::string& name);

    std::mutex mutex_;
    std::condition_variable callEnded_;
    std::map<std::string, std::vector<std::shared_ptr<Subscription>>> byName_;
};

extern CallbackDispatcher callbackDispatcher;

} // namespace notify
