/*
 * Stores the OSC cues it receives together with their delay and whether they were executed or
 * enqueued, so that tests can look at them later. One mutex guards both the cues and the port,
 * which lets cues arrive on one thread while a test reads on another.
 */
#include "player_core_testing/recording_osc_callback.h"

#include <utility>

#include "vesk_core/events.h"

namespace vesk::fixtures {

void RecordingOscCallback::ExecuteEvent(const CL::Osc& cue, unsigned delayMs)
{
    Record_(cue, delayMs, true);
}

void RecordingOscCallback::EnqueueEvent(const CL::Osc& cue, unsigned delayMs)
{
    Record_(cue, delayMs, false);
}

void RecordingOscCallback::SetDefaultDestinationPort(unsigned short port)
{
    std::lock_guard lock(mutex_);
    port_ = port;
}

std::vector<ReceivedCue> RecordingOscCallback::Cues() const
{
    std::lock_guard lock(mutex_);
    return cues_;
}

std::vector<ReceivedCue> RecordingOscCallback::Take()
{
    std::lock_guard lock(mutex_);
    // Copying out and emptying happen under one lock, so a cue that arrives meanwhile lands in
    // this batch or the next, not in both or neither.
    return std::exchange(cues_, {});
}

unsigned short RecordingOscCallback::Port() const
{
    std::lock_guard lock(mutex_);
    return port_;
}

void RecordingOscCallback::Record_(const CL::Osc& cue, unsigned delayMs, bool executed)
{
    std::lock_guard lock(mutex_);
    cues_.push_back({cue.abs_time(), cue.osc_properties().Message(), cue.osc_properties().NetworkId(),
                     delayMs, executed});
}

} // namespace vesk::fixtures
