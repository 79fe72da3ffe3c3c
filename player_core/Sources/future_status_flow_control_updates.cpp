/*
 * Keeps statuses in a vector sorted by tick, so that filing, replacing and sending all work by
 * binary search under one mutex. Beside it stands a single pending caesura, which holds back the
 * filed statuses at its own tick until it is cleared.
 */
#include "future_status_flow_control_updates.h"

#include <algorithm>

namespace gui {

namespace {

constexpr std::size_t kRoom = 64;

bool IsZeroCaesura(const StatusFlowControl& status)
{
    return status.GetType() == kStatusCaesura && status.GetCount() == 0;
}

// The first entry after the tick.
template <class Updates>
auto After(Updates& updates, unsigned tick)
{
    return std::upper_bound(updates.begin(), updates.end(), tick,
                            [](unsigned t, const auto& entry) { return t < entry.first; });
}

template <class Updates>
auto Find(Updates& updates, unsigned tick)
{
    const auto at = std::lower_bound(updates.begin(), updates.end(), tick,
                                     [](const auto& entry, unsigned t) { return entry.first < t; });
    return at != updates.end() && at->first == tick ? at : updates.end();
}

} // namespace

FutureStatusFlowControlUpdates::FutureStatusFlowControlUpdates()
{
    updates_.reserve(kRoom);
}

void FutureStatusFlowControlUpdates::AddFutureStatusFlowControl(const std::string& type, int count,
                                                                unsigned tick)
{
    std::lock_guard lock(mutex_);
    const auto filed = Find(updates_, tick);
    if (filed != updates_.end()) {
        // The new status takes over the entry, so the caesura it displaces is remembered outside
        // the vector. Otherwise the caesura would vanish before it had ended.
        if (IsZeroCaesura(filed->second)) {
            caesuraPending_ = true;
            caesuraTick_ = tick;
        }
        filed->second = StatusFlowControl(type, count);
        return;
    }
    // Inserting before the first later entry keeps the vector sorted, which both searches depend
    // on.
    updates_.emplace(After(updates_, tick), tick, StatusFlowControl(type, count));
}

void FutureStatusFlowControlUpdates::ClearCaesura(unsigned tick)
{
    std::lock_guard lock(mutex_);
    // The pending caesura ends whatever tick is passed; the tick only selects a filed entry to
    // drop.
    caesuraPending_ = false;
    if (tick == 0)
        return;
    const auto filed = Find(updates_, tick);
    if (filed != updates_.end() && IsZeroCaesura(filed->second))
        updates_.erase(filed);
}

void FutureStatusFlowControlUpdates::ClearFutureUpdates()
{
    std::lock_guard lock(mutex_);
    updates_.clear();
}

void FutureStatusFlowControlUpdates::SendUntil(unsigned tick)
{
    std::lock_guard lock(mutex_);
    // Say a caesura at 960 was replaced by another status: each call for 960 sends the caesura
    // again and leaves the entries filed. After ClearCaesura, the same call sends them. Calls for
    // other ticks are not held back.
    if (caesuraPending_ && tick == caesuraTick_) {
        StatusFlowControl(kStatusCaesura, 0).Send();
        return;
    }
    // Also what was filed behind a position already passed: the flow control files at its own
    // position, so such a status is the current one (playback starting where it stood, a loop
    // going back).
    const auto last = After(updates_, tick);
    for (auto it = updates_.begin(); it != last; ++it)
        it->second.Send();
    updates_.erase(updates_.begin(), last);
}

} // namespace gui
