#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "player_osc_callback.h"

namespace vesk::fixtures {

// One cue an OSC callback was given.
struct ReceivedCue {
    uint32_t tick = 0;
    std::string message;
    std::string networkId;
    unsigned delayMs = 0;
    bool executed = false; // through ExecuteEvent rather than EnqueueEvent
    bool operator==(const ReceivedCue&) const = default;
};

// Records the cues it is given and its default destination port; thread-safe.
class RecordingOscCallback : public vesk::PlayerOscCallback {
public:
    void ExecuteEvent(const CL::Osc& cue, unsigned delayMs) override;
    void EnqueueEvent(const CL::Osc& cue, unsigned delayMs) override;
    void SetDefaultDestinationPort(unsigned short port) override;

    std::vector<ReceivedCue> Cues() const;
    // The cues so far; the record starts afresh.
    std::vector<ReceivedCue> Take();
    unsigned short Port() const;

private:
    void Record_(const CL::Osc& cue, unsigned delayMs, bool executed);

    mutable std::mutex mutex_;
    std::vector<ReceivedCue> cues_;
    unsigned short port_ = 0;
};

} // namespace vesk::fixtures
