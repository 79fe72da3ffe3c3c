#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <utility>

#include "player_osc_callback.h"

// Holds the cues handed over before the real callback is installed, oldest first, and replays
// them into it once. Thread-safe: playback may hand over a cue while the callback is replaced.
class InitializingOscCallback : public vesk::PlayerOscCallback {
public:
    InitializingOscCallback();
    ~InitializingOscCallback() override;

    // std::runtime_error: nothing can be sent before the real callback is installed.
    void ExecuteEvent(const CL::Osc& cue, unsigned delayMs) override;
    // Holds a copy with its delay; after HandOverTo, passes it to the new callback (or drops it
    // when that is empty).
    void EnqueueEvent(const CL::Osc& cue, unsigned delayMs) override;
    void SetDefaultDestinationPort(unsigned short port) override;

    // Gives every held cue, oldest first, to next's EnqueueEvent, and sends later cues there too.
    // With an empty next the cues are dropped. Only the first call has an effect.
    void HandOverTo(std::shared_ptr<vesk::PlayerOscCallback> next);

private:
    std::mutex mutex_;
    std::list<std::pair<CL::Osc, unsigned>> held_;
    bool handedOver_ = false;
    std::shared_ptr<vesk::PlayerOscCallback> next_;
};
