#pragma once

#include "vesk_core/events.h"

namespace vesk {

// Receives the OSC cues that playback passes.
class PlayerOscCallback {
public:
    PlayerOscCallback();
    PlayerOscCallback(const PlayerOscCallback& other);
    PlayerOscCallback& operator=(const PlayerOscCallback& other);
    virtual ~PlayerOscCallback();

    // Carries the cue out now.
    virtual void ExecuteEvent(const CL::Osc& cue, unsigned delayMs) = 0;
    // Takes the cue over from the playback thread, to be carried out after the delay; returns
    // quickly.
    virtual void EnqueueEvent(const CL::Osc& cue, unsigned delayMs) = 0;
    virtual void SetDefaultDestinationPort(unsigned short port);
};

} // namespace vesk
