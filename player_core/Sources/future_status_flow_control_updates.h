#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "status_flow_control.h"

namespace gui {

// Flow-control statuses filed by the tick at which they become true, sent once the displayed
// position stands at or after that tick. At most one status a tick. Every operation is atomic;
// none calls back into the flow control.
class FutureStatusFlowControlUpdates {
public:
    FutureStatusFlowControlUpdates();

    // Replaces what the tick held. Replacing a "Caesura" 0 keeps that caesura pending: until
    // ClearCaesura, reaching its tick sends "Caesura" 0 again instead of the filed statuses.
    void AddFutureStatusFlowControl(const std::string& type, int count, unsigned tick);
    // Ends the pending caesura; for a tick other than 0 also drops a "Caesura" 0 filed there.
    void ClearCaesura(unsigned tick);
    // Drops every status; a pending caesura stays pending.
    void ClearFutureUpdates();
    // Sends, in tick order, every status filed at or before the tick, and forgets it.
    void SendUntil(unsigned tick);

private:
    std::mutex mutex_;
    // By tick; room kept ahead, so that filing while playing allocates nothing.
    std::vector<std::pair<unsigned, StatusFlowControl>> updates_;
    bool caesuraPending_ = false;
    unsigned caesuraTick_ = 0;
};

} // namespace gui
