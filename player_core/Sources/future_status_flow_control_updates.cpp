#include "future_status_flow_control_updates.h"

namespace gui {

namespace {

bool IsZeroCaesura(const StatusFlowControl& status)
{
    return status.GetType() == kStatusCaesura && status.GetCount() == 0;
}

} // namespace

FutureStatusFlowControlUpdates::FutureStatusFlowControlUpdates() = default;

void FutureStatusFlowControlUpdates::AddFutureStatusFlowControl(const std::string& type, int count,
                                                                 unsigned tick)
{
    std::lock_guard lock(mutex_);
    const auto filed = updates_.find(tick);
    if (filed != updates_.end() && IsZeroCaesura(filed->second)) {
        caesuraPending_ = true;
        caesuraTick_ = tick;
    }
    updates_.insert_or_assign(tick, StatusFlowControl(type, count));
}

void FutureStatusFlowControlUpdates::ClearCaesura(unsigned tick)
{
    std::lock_guard lock(mutex_);
    caesuraPending_ = false;
    if (tick == 0)
        return;
    const auto filed = updates_.find(tick);
    if (filed != updates_.end() && IsZeroCaesura(filed->second))
        updates_.erase(filed);
}

void FutureStatusFlowControlUpdates::ClearFutureUpdates()
{
    std::lock_guard lock(mutex_);
    updates_.clear();
    lastSentTick_.reset();
}

void FutureStatusFlowControlUpdates::SendUntil(unsigned tick)
{
    std::lock_guard lock(mutex_);
    if (lastSentTick_ && tick < *lastSentTick_)
        lastSentTick_.reset();
    if (caesuraPending_ && tick == caesuraTick_) {
        StatusFlowControl(kStatusCaesura, 0).Send();
        return;
    }
    const auto first = lastSentTick_ ? updates_.upper_bound(*lastSentTick_) : updates_.begin();
    const auto last = updates_.upper_bound(tick);
    for (auto it = first; it != last; ++it)
        it->second.Send();
    updates_.erase(first, last);
    lastSentTick_ = tick;
}

} // namespace gui
