/*
 * Registers for a fixed list of report codes and stores what the observer's callback delivers.
 * Record_ appends under the mutex and then wakes the waiting methods, which search the whole
 * stored list again. Reports stay until Clear, so a wait can be met by one that came before it
 * began; call Clear first when only a later report counts.
 */
#include "platform_testing/capturing_observer.h"

#include <algorithm>

namespace vesk::fixtures {

CapturingObserver::CapturingObserver()
{
    // Set before the registrations, so a report that follows one at once finds the callback in
    // place. The lambda holds this, so the object must stay at its address while reports can come.
    observer_.SetCallbackFunc(
        [this](int code, int value, const char* text, void*) { Record_(code, value, text); }, nullptr);
    observer_.RegisterPlaybackStarted(PlaybackStarted);
    observer_.RegisterPlaybackStopped(PlaybackStopped);
    observer_.RegisterPlaybackPaused(PlaybackPaused);
    observer_.RegisterPlaybackFading(PlaybackFading);
    observer_.RegisterStatusFlowControl(StatusFlowControl);
    observer_.RegisterKey(Key);
    observer_.RegisterTempo(Tempo);
    observer_.RegisterMeter(Meter);
    observer_.RegisterTransposition(Transposition);
    observer_.RegisterTempoScale(TempoScale);
    observer_.RegisterBarBeat(BarBeat);
    observer_.RegisterMarker(Marker);
    observer_.RegisterPageNum(PageNum);
    observer_.RegisterPlayhead(Playhead);
    observer_.RegisterSongTitle(SongTitle);
    observer_.RegisterSongLoaded(SongLoaded);
    observer_.RegisterLearnedMIDICommand(LearnedMIDICommand);
    observer_.RegisterMIDICommandCanceled(MIDICommandCanceled);
    observer_.RegisterMidiNotification(MidiNotification);
    observer_.RegisterVampOn(VampOn);
    observer_.RegisterVampOff(VampOff);
    observer_.RegisterStatusVolume(StatusVolume);
    observer_.RegisterCaesura(Caesura);
    observer_.RegisterNoNextSong(NoNextSong);
    observer_.RegisterStatusClickResolution(StatusClickResolution);
    observer_.RegisterStatusTargetTempo(StatusTargetTempo);
}

void CapturingObserver::Record_(int code, int value, const char* text)
{
    {
        std::lock_guard lock(mutex_);
        // A null text is stored as empty, because a std::string must not be built from a null
        // pointer.
        reports_.push_back({code, value, text ? text : ""});
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once.
    arrived_.notify_all();
}

std::vector<Report> CapturingObserver::Reports() const
{
    std::lock_guard lock(mutex_);
    return reports_;
}

std::vector<Report> CapturingObserver::ReportsWithCode(int code) const
{
    std::lock_guard lock(mutex_);
    std::vector<Report> matching;
    std::copy_if(reports_.begin(), reports_.end(), std::back_inserter(matching),
                 [code](const Report& r) { return r.code == code; });
    return matching;
}

void CapturingObserver::Clear()
{
    std::lock_guard lock(mutex_);
    reports_.clear();
}

std::optional<Report> CapturingObserver::WaitFor(const Match& match, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    std::optional<Report> found;
    // The condition is tested before the first sleep and once more at the timeout. The match runs
    // with the mutex held, so it must not call this object's locking methods. The report is copied
    // out because a later append or Clear would invalidate a reference.
    arrived_.wait_for(lock, timeout, [&] {
        auto it = std::find_if(reports_.begin(), reports_.end(), match);
        if (it != reports_.end())
            found = *it;
        return found.has_value();
    });
    return found;
}

std::optional<Report> CapturingObserver::WaitForCode(int code, std::chrono::milliseconds timeout)
{
    return WaitFor([code](const Report& r) { return r.code == code; }, timeout);
}

bool CapturingObserver::WaitForCount(int code, size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // Counts from the last Clear, not from the start of the wait; a count of 0 holds at once.
    return arrived_.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count_if(reports_.begin(), reports_.end(), [code](const Report& r) {
                   return r.code == code;
               })) >= count;
    });
}

} // namespace vesk::fixtures
