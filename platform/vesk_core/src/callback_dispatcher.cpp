/*
 * Delivers named notifications to registered callbacks and lets a target withdraw while other
 * threads are notifying. Notify walks a snapshot of the name's subscriptions and runs each
 * callback with the mutex released, marking the call through CallScope. RemoveCallbacksForTarget
 * clears the alive flags, then waits on callEnded_ until no other thread is inside a removed
 * callback. The alive flags and caller lists are guarded by the dispatcher's mutex.
 */
#include "vesk_core/callback_dispatcher.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace notify {

CallbackDispatcher callbackDispatcher;

struct CallbackDispatcher::Subscription {
    Subscription(void* t, Callback f)
        : target(t)
        , fn(std::move(f))
    {
    }

    void* target;
    Callback fn;
    // Cleared on removal, so a Notify that still has the subscription in its snapshot skips it.
    bool alive = true;
    // Threads now inside fn; a thread appears once per nesting level.
    std::vector<std::thread::id> callers;

    // Leaves out the calling thread, so a callback can remove its own target without waiting for
    // itself to return.
    bool IsCalledFromOtherThread() const
    {
        const auto self = std::this_thread::get_id();
        return std::any_of(callers.begin(), callers.end(), [self](auto id) { return id != self; });
    }
};

// Marks one call of a subscription as running; made under the dispatcher's lock, and the mark is
// dropped even when the call throws.
class CallbackDispatcher::CallScope {
public:
    CallScope(CallbackDispatcher& dispatcher, Subscription& subscription)
        : dispatcher_(dispatcher)
        , subscription_(subscription)
    {
        subscription_.callers.push_back(std::this_thread::get_id());
    }
    // Takes the mutex itself, so the scope must end with it unlocked. One entry is erased, which
    // leaves the marks of outer nested calls on this thread in place.
    ~CallScope()
    {
        std::lock_guard lock(dispatcher_.mutex_);
        auto& callers = subscription_.callers;
        callers.erase(std::find(callers.begin(), callers.end(), std::this_thread::get_id()));
        dispatcher_.callEnded_.notify_all();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    CallbackDispatcher& dispatcher_;
    Subscription& subscription_;
};

CallbackDispatcher::CallbackDispatcher() = default;
CallbackDispatcher::~CallbackDispatcher() = default;

void CallbackDispatcher::AddCallback(void* target, const std::string& name, Callback fn)
{
    auto subscription = std::make_shared<Subscription>(target, std::move(fn));
    std::lock_guard lock(mutex_);
    byName_[name].push_back(std::move(subscription));
}

std::vector<std::shared_ptr<CallbackDispatcher::Subscription>>
CallbackDispatcher::SubscriptionsOf(const std::string& name)
{
    std::lock_guard lock(mutex_);
    const auto found = byName_.find(name);
    if (found == byName_.end())
        return {};
    // Returns a copy, so callbacks can add or remove subscriptions without disturbing the caller's
    // loop; shared ownership keeps the entries alive meanwhile.
    return found->second;
}

void CallbackDispatcher::Notify(const std::string& name, void* payload)
{
    for (const auto& subscription : SubscriptionsOf(name)) {
        // Testing alive and marking the call under one lock leaves no gap: a removal either comes
        // first and prevents the call, or sees the mark and waits. An exception from the callback
        // drops the mark and leaves the later subscriptions uncalled.
        std::unique_lock lock(mutex_);
        if (!subscription->alive)
            continue;
        CallScope scope(*this, *subscription);
        lock.unlock();
        subscription->fn(payload);
    }
}

void CallbackDispatcher::RemoveCallbacksForTarget(void* target)
{
    std::vector<std::shared_ptr<Subscription>> removed;
    std::unique_lock lock(mutex_);
    for (auto it = byName_.begin(); it != byName_.end();) {
        auto& subscriptions = it->second;
        // The stable partition preserves the call order of the subscriptions that remain.
        const auto firstRemoved =
            std::stable_partition(subscriptions.begin(), subscriptions.end(),
                                  [target](const auto& s) { return s->target != target; });
        for (auto s = firstRemoved; s != subscriptions.end(); ++s) {
            (*s)->alive = false;
            // Keeps the subscription alive for the wait below, after the map has let go of it.
            removed.push_back(std::move(*s));
        }
        subscriptions.erase(firstRemoved, subscriptions.end());
        it = subscriptions.empty() ? byName_.erase(it) : std::next(it);
    }
    // Waiting releases the mutex, which lets the CallScope destructors finish. The caller must not
    // hold a lock that a running callback of this target needs, or the wait cannot end.
    callEnded_.wait(lock, [&removed] {
        return std::none_of(removed.begin(), removed.end(),
                            [](const auto& s) { return s->IsCalledFromOtherThread(); });
    });
}

} // namespace notify
