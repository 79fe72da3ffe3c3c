/*
 * Moves the displayed position and the flow-control state to a new tick. Seek and RecoverySeek
 * raise the target to the start tick, record it, register the control events that span it, move
 * the GUI updater and then set the jump. They part at a cut: Seek announces the cut's end and
 * stops, while RecoverySeek steps past it. SeekLeft and SeekRight choose a marker and go through
 * Seek. The state lock is released around calls to the GUI updater's Seek.
 */
#include "show_control.h"

#include <algorithm>

#include "gui_update.h"
#include "show_navigation.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/notify_names.h"

namespace {

// Below this distance behind the displayed tick, stepping back passes one more marker or bar.
constexpr unsigned kStepBackMinimumTicks = 960;

} // namespace

bool ShowControl::Seek(unsigned tick)
{
    kit::LockCollectionImpl<SeekAndStateLocks> locks(
        SeekAndStateLocks(StateLock(seekLock_, std::defer_lock), StateLock(stateLock_, std::defer_lock)));
    // A set caesuraPost_ is left alone here, because FindNextControlEventOnSeek reads it to tell a
    // caesura still to be held from one already done.
    if (!caesuraPost_) {
        caesuraPending_ = false;
        SetCaesuraPost_(false);
    }
    const unsigned target = std::max(tick, GetStartTickIndex());
    lastSeekTickIndex_ = target;
    // Both locks are released for this call, so shared state may differ afterwards; target is a
    // local and keeps its value.
    if (fermata_) {
        locks.unlock();
        DoExpireFermata();
        locks.lock();
    }
    // Stale loop events and caesuras go first, so that the search below adds to a list already
    // pruned for this target.
    loopEvents_.RemoveCanceledEvents();
    loopEvents_.RemoveInactiveEvents(target);
    ExpireOutOfRangeCaesuras(target);
    auto [inCut, cutEnd] = FindNextControlEventOnSeek(target, false);
    locks.unlock();
    if (inCut) {
        // On a cut neither the GUI updater nor the jump is touched here; the cut's end goes out as
        // a notification instead. The pointer is to a local, valid only until this function
        // returns.
        uint32_t jumpTarget = cutEnd;
        notify::callbackDispatcher.Notify(notify::names::internal_cut, &jumpTarget);
        return true;
    }
    GetGuiUpdate().Seek(target);
    locks.lock();
    SetJump(target, locks, false);
    locks.unlock();
    CheckForRemainingVampRepeatOrFermata();
    return false;
}

// Registers the events that span the target and returns {true, end} at the first cut among them,
// otherwise {false, 0}. Events met before the cut stay registered. The end is exclusive: an event
// keyed at 960 that ends at 1920 spans 1919 but not 1920.
std::pair<bool, unsigned> ShowControl::FindNextControlEventOnSeek(unsigned target, bool skipCaesuraAtTarget)
{
    // Both seek functions already hold stateLock_ when they call this, so the mutex has to be
    // recursive.
    StateLock state(stateLock_);
    for (auto entry = pairedEventMap_.begin(); entry != pairedEventMap_.end() && entry->first <= target;
         ++entry) {
        for (const cmn::VeskEvent* event : entry->second) {
            if (target >= event->end())
                continue;
            switch (event->code()) {
            case CL::Caesura::evt_code: {
                // The static_cast is unchecked: an event with the caesura code must really be a
                // CountdownCaesura.
                const auto& caesura = static_cast<const CountdownCaesura&>(*event);
                if (!StackHoldsCaesuraAt_(caesura.GetTickIndex()))
                    caesuraStack_.push_back(caesura);
                break;
            }
            case CL::Cut::evt_code:
                return {true, event->end()};
            case CL::Fermata::evt_code:
                // A fermata already in force keeps its place; a second one is not inserted.
                if (!fermata_)
                    InsertLoopEvent_(event, target);
                break;
            default:
                InsertLoopEvent_(event, target);
            }
        }
    }
    if (skipCaesuraAtTarget || !caesuraCounter_.HasCaesuraAtTickIndex(target))
        return {false, 0};

    const CountdownCaesura& caesura = caesuraCounter_.GetCountdownCaesuraAtTickIndex(target);
    // Without caesuraPost_, the caesura at the target is put at the front of the stack and marked
    // pending. With it, the caesura has been served: the flag is consumed, and a matching front
    // entry is popped and its tick noted for counting.
    if (!caesuraPost_) {
        if (caesuraStack_.empty())
            caesuraStack_.push_back(caesura);
        else if (!(caesuraStack_.front() == caesura))
            caesuraStack_.push_front(caesura);
        caesuraPending_ = true;
        caesuraTickIndex_ = target;
    } else {
        caesuraPending_ = false;
        SetCaesuraPost_(false);
        if (!caesuraStack_.empty() && caesuraStack_.front() == caesura) {
            caesuraCountOnSeek_ = true;
            caesuraCountOnSeekTickIndex_ = target;
            caesuraStack_.pop_front();
        }
    }
    return {false, 0};
}

// Returns the tick actually reached, which lies beyond the requested one when that falls before
// the start tick or inside a cut.
unsigned ShowControl::RecoverySeek(unsigned tick)
{
    SeekAndStateLocks locks(StateLock(seekLock_, std::defer_lock), StateLock(stateLock_, std::defer_lock));
    // Only the state lock is released around the GUI call. The seek lock stays held until return,
    // so a Seek on another thread has to wait.
    StateLock& state = locks.second();
    const unsigned target = FindFirstNonCut_(std::max(tick, GetStartTickIndex()));
    lastSeekTickIndex_ = target;
    state.unlock();
    GetGuiUpdate().Seek(target);
    state.lock();
    SetJump(target, kit::LockReference<StateLock>(state), false);
    state.unlock();
    CheckForRemainingVampRepeatOrFermata();
    return target;
}

// Follows adjoining cuts: with cuts from 960 to 1920 and from 1920 to 2880, tick 1000 becomes 1920
// and then 2880. Each cut found ends after the tick, so every round moves forward.
unsigned ShowControl::FindFirstNonCut_(unsigned tick)
{
    for (;;) {
        const auto [inCut, cutEnd] = FindNextControlEventOnSeek(tick, false);
        if (!inCut)
            return tick;
        tick = cutEnd;
    }
}

void ShowControl::SeekLeft()
{
    Seek(GetSeekLeft());
}

void ShowControl::SeekRight()
{
    unsigned target = 0;
    try {
        target = GetSeekRight();
    } catch (const vesk_ext::NoNextMarker&) {
        // Past the last marker the position simply stays where it is.
        return;
    }
    Seek(target);
}

unsigned ShowControl::GetSeekLeft()
{
    const unsigned shown = GetGuiUpdate().GetTickIndex();
    StateLock state(stateLock_, std::defer_lock);
    auto changeLog = GetActiveChangeLogSharedLock();
    ActiveSongNumber::Reader song(activeSongNumber_);
    // std::lock takes all three without risk of deadlock, whatever order other threads use. The
    // log accessor below is therefore built deferred, as the shared lock is already held.
    std::lock(state, changeLog, song);
    const ActiveChangeLogShared log(std::defer_lock);
    const CL::SongLog& songLog = log.Get().GetSongLog(song.Get());
    unsigned marker = vesk_ext::get_previous_marker_time(shown, songLog);
    // With markers at 960 and 1920, a displayed tick of 2400 is only 480 past the second, so the
    // result is 960; from 2880 it is 1920. Testing for 0 first keeps marker - 1 from wrapping.
    if (marker > 0 && shown - marker < kStepBackMinimumTicks)
        marker = vesk_ext::get_previous_marker_time(marker - 1, songLog);
    return marker;
}

unsigned ShowControl::GetSeekRight()
{
    const unsigned shown = GetGuiUpdate().GetTickIndex();
    auto changeLog = GetActiveChangeLogSharedLock();
    ActiveSongNumber::Reader song(activeSongNumber_);
    std::lock(changeLog, song);
    const ActiveChangeLogShared log(std::defer_lock);
    return vesk_ext::get_next_marker_time(shown, log.Get().GetSongLog(song.Get()));
}

unsigned ShowControl::GetNextMeasureTickIndex()
{
    const unsigned shown = GetGuiUpdate().GetTickIndex();
    StateLock state(stateLock_);
    return GetHowToPlay().GetNextMeasureTickIndex(shown);
}

unsigned ShowControl::GetPreviousMeasureTickIndex()
{
    const unsigned shown = GetGuiUpdate().GetTickIndex();
    StateLock state(stateLock_);
    unsigned previous = GetHowToPlay().GetPreviousMeasureTickIndex(shown);
    // The same rule as in GetSeekLeft, applied to bars, with the same guard against wrapping below
    // 0.
    if (previous > 0 && shown - previous < kStepBackMinimumTicks)
        previous = GetHowToPlay().GetPreviousMeasureTickIndex(previous - 1);
    return previous;
}

double ShowControl::ConvertTickIndexToSeconds(unsigned tick)
{
    // Conversions take their own lock, so they do not wait for a seek that holds the state lock.
    std::lock_guard converter(timeCodeLock_);
    return timeCodeConverter_.ConvertTickIndexToSeconds(tick);
}

std::pair<double, double> ShowControl::GetTimeCodeSecondsPair(unsigned tick)
{
    std::lock_guard converter(timeCodeLock_);
    return timeCodeConverter_.GetTimeCodeSecondsPair(tick);
}

// Hands out the mutex itself, so a caller can hold off seeks across several calls. As it is
// recursive, the holding thread may still call Seek.
std::recursive_mutex& ShowControl::GetSeekLock()
{
    return seekLock_;
}

unsigned ShowControl::GetLastSeekTickIndex()
{
    StateLock state(stateLock_);
    return lastSeekTickIndex_;
}
