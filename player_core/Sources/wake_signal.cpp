/*
 * Pairs two flags with a condition variable, so a thread sleeps until a request or a stop arrives.
 */
#include "wake_signal.h"

namespace gui {

void WakeSignal::Raise()
{
    {
        std::lock_guard lock(mutex_);
        raised_ = true;
    }
    condition_.notify_all();
}

void WakeSignal::Withdraw()
{
    std::lock_guard lock(mutex_);
    raised_ = false;
}

void WakeSignal::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    condition_.notify_all();
}

void WakeSignal::Wait()
{
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups and sees a flag set before the wait began.
    condition_.wait(lock, [this] { return raised_ || stopped_; });
    raised_ = false;
}

} // namespace gui
