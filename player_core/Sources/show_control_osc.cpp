/*
 * Hands the OSC cues of a stretch of ticks to the installed callback, and answers volume queries
 * from the active change log. The callback, the cue list and the song data are read under
 * stateLock_; slower work such as delivering cues follows on local copies once the lock is
 * released.
 */
#include "show_control.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "initializing_osc_callback.h"
#include "vesk_core/active_change_log.h"

void ShowControl::SetOscCallback(std::shared_ptr<vesk::PlayerOscCallback> callback)
{
    // Declared outside the locked block, so that both the hand-over and the release of the old
    // callback happen without stateLock_ held.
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
    std::shared_ptr<const std::vector<CL::Osc>> cues;
    std::shared_ptr<vesk::PlayerOscCallback> callback;
    {
        StateLock state(stateLock_);
        cues = oscEvents_;
        callback = oscCallback_;
    }
    if (!callback || !cues)
        return;
    // Latest first: the cues due form one run.
    const auto first = std::partition_point(cues->begin(), cues->end(),
                                            [to](const CL::Osc& cue) { return cue.abs_time() >= to; });
    // The stretch is half open: from 480 to 960, a cue at 480 is sent and one at 960 is left to
    // the stretch that starts there.
    const auto last = std::partition_point(first, cues->end(),
                                           [from](const CL::Osc& cue) { return cue.abs_time() >= from; });
    // A negative delay would wrap to a huge unsigned value, so it counts as 0.
    const unsigned delay = delayMs < 0 ? 0u : static_cast<unsigned>(delayMs);
    for (auto cue = first; cue != last; ++cue)
        callback->EnqueueEvent(*cue, delay);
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
    // The number is copied out so that stateLock_ is free again before the other overload reaches
    // for the change log.
    std::string song;
    {
        StateLock state(stateLock_);
        if (songData_ == nullptr)
            throw std::logic_error("No song loaded");
        song = songData_->GetSongNumber();
    }
    return VolumeAtTick(song, tick);
}
