/*
 * Queues cues until a real callback is handed over, then forwards to it. The state changes under
 * mutex_, so a cue is either held for the replay or handled after it has finished.
 */
#include "initializing_osc_callback.h"

#include <stdexcept>

InitializingOscCallback::InitializingOscCallback() = default;

InitializingOscCallback::~InitializingOscCallback() = default;

void InitializingOscCallback::ExecuteEvent(const CL::Osc&, unsigned)
{
    throw std::runtime_error("Osc command is not supported during initialization");
}

void InitializingOscCallback::EnqueueEvent(const CL::Osc& cue, unsigned delayMs)
{
    std::shared_ptr<vesk::PlayerOscCallback> next;
    {
        std::lock_guard lock(mutex_);
        if (!handedOver_) {
            held_.emplace_back(cue, delayMs);
            return;
        }
        next = next_;
    }
    // Called through a local copy with the lock released, so a slow callback does not hold up
    // other callers.
    if (next)
        next->EnqueueEvent(cue, delayMs);
}

void InitializingOscCallback::SetDefaultDestinationPort(unsigned short) {}

void InitializingOscCallback::HandOverTo(std::shared_ptr<vesk::PlayerOscCallback> next)
{
    // Replayed under the lock, so a cue handed over meanwhile follows the held ones.
    std::lock_guard lock(mutex_);
    if (handedOver_)
        return;
    handedOver_ = true;
    next_ = std::move(next);
    std::list<std::pair<CL::Osc, unsigned>> held;
    held.swap(held_);
    if (!next_)
        return;
    // This must not lead back into this object on the same thread, as mutex_ is held and not
    // recursive.
    for (const auto& [cue, delayMs] : held)
        next_->EnqueueEvent(cue, delayMs);
}
