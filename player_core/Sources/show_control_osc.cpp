#include "show_control.h"

#include <stdexcept>
#include <utility>

#include "initializing_osc_callback.h"
#include "vesk_core/active_change_log.h"

void ShowControl::SetOscCallback(std::shared_ptr<vesk::PlayerOscCallback> callback)
{
    std::shared_ptr<vesk::PlayerOscCallback> previous;
    {
        StateLock state(stateLock_);
        previous = std::exchange(oscCallback_, callback);
    }
    // A stretch that read the initializing callback before the exchange still reaches the new
    // one: the initializing callback forwards what arrives after the hand-over.
    if (auto* initializing = dynamic_cast<InitializingOscCallback*>(previous.get()))
        initializing->HandOverTo(std::move(callback));
}

std::shared_ptr<vesk::PlayerOscCallback> ShowControl::GetOscCallback()
{
    StateLock state(stateLock_);
    return oscCallback_;
}

void ShowControl::TriggerOsc_(unsigned from, unsigned to, int delayMs)
{
    std::vector<CL::Osc> due;
    std::shared_ptr<vesk::PlayerOscCallback> callback;
    {
        StateLock state(stateLock_);
        for (const CL::Osc& cue : oscEvents_)
            if (from <= cue.abs_time() && cue.abs_time() < to)
                due.push_back(cue);
        callback = oscCallback_;
    }
    if (!callback)
        return;
    const unsigned delay = delayMs < 0 ? 0u : static_cast<unsigned>(delayMs);
    for (const CL::Osc& cue : due)
        callback->EnqueueEvent(cue, delay);
}

void ShowControl::DoOscProcessing(bool on)
{
    doOscProcessing_ = on;
}

double ShowControl::VolumeAtTick(const std::string& song, unsigned tick)
{
    ActiveChangeLogShared log;
    if (!doOscProcessing_)
        return 1.0;
    return log.Get().VolumeAtTick(song, tick);
}

double ShowControl::VolumeAtTick(unsigned tick)
{
    std::string song;
    {
        StateLock state(stateLock_);
        if (songData_ == nullptr)
            throw std::logic_error("No song loaded");
        song = songData_->GetSongNumber();
    }
    return VolumeAtTick(song, tick);
}
