/*
 * Tracks the queued caesuras and how far playback has got with the front one.
 * DetectCaesuraAtTickIndex_ marks it pending when the position reaches it, and OnCaesuraStop adds
 * the post mark once the player has stopped there, after which HasPendingCaesura answers false.
 * SendCaesuraCount files the caesura status for the GUI and tells the flow report whether a
 * caesura currently owns the status.
 */
#include "show_control.h"

#include <algorithm>
#include <stdexcept>

#include "gui_update.h"
#include "status_flow_control.h"

void ShowControl::OnCaesuraStop()
{
    // Set before the seek, so that HasPendingCaesura already answers false when the seek begins.
    SetCaesuraPost_(true);
    Seek(GetCaesuraTickIndex());
    ResetGuiUpdate();
}

bool ShowControl::HasPendingCaesura()
{
    StateLock state(stateLock_);
    return caesuraPending_ && !caesuraPost_;
}

unsigned ShowControl::GetCaesuraTickIndex()
{
    return caesuraTickIndex_;
}

bool ShowControl::GetFermataCanceledCaesura()
{
    StateLock state(stateLock_);
    return fermataCanceledCaesura_;
}

void ShowControl::ClearFermataCanceledCaesura()
{
    StateLock state(stateLock_);
    fermataCanceledCaesura_ = false;
}

void ShowControl::ResetCaesuraState(unsigned tick)
{
    StateLock state(stateLock_);
    caesuraPending_ = false;
    caesuraPost_ = false;
    caesuraStack_.clear();
    fermataCanceledCaesura_ = false;
    // The seek mark survives a reset to its own tick: set at 1920, it is kept for 1920 and cleared
    // for 2400.
    if (tick != caesuraCountOnSeekTickIndex_)
        caesuraCountOnSeek_ = false;
}

int ShowControl::GetCaesuraCountdown()
{
    StateLock state(stateLock_);
    if (caesuraStack_.empty())
        throw std::logic_error("No caesura is queued.");
    return caesuraStack_.front().GetCountdownAtTickIndex(tickIndex_);
}

unsigned ShowControl::GetFirstCaesuraStackTickIndex()
{
    StateLock state(stateLock_);
    if (caesuraStack_.empty())
        throw std::logic_error("No caesura is queued.");
    return caesuraStack_.front().GetTickIndex();
}

bool ShowControl::HasCaesuraAtTickIndex(unsigned tick)
{
    StateLock state(stateLock_);
    return caesuraCounter_.HasCaesuraAtTickIndex(tick);
}

bool ShowControl::DetectCaesuraAtTickIndex_(unsigned tick)
{
    StateLock state(stateLock_);
    if (caesuraStack_.empty())
        return false;
    const unsigned next = GetFirstCaesuraStackTickIndex();
    // Playback has passed this caesura, so it is dropped with its marks. One call removes at most
    // one entry.
    if (next < tick) {
        caesuraStack_.pop_front();
        caesuraPost_ = false;
        caesuraPending_ = false;
        return false;
    }
    if (next == tick) {
        // Already reached earlier: answering false lets the advance continue instead of stopping
        // on the same tick again.
        if (caesuraPending_)
            return false;
        caesuraPending_ = true;
        caesuraPost_ = false;
        caesuraTickIndex_ = tick;
        findNextControlEventResult_.caesuraReached = true;
    }
    state.unlock();
    SendCounts();
    return next == tick;
}

bool ShowControl::SendCounts()
{
    return SendCaesuraCount();
}

bool ShowControl::SendCaesuraCount()
{
    StateLock state(stateLock_);
    const unsigned tick = tickIndex_;
    // Holds while the position stays on the marked tick, and files on each call. The first call
    // from another tick clears it and falls through to the queue.
    if (caesuraCountOnSeek_) {
        if (tick == caesuraCountOnSeekTickIndex_) {
            state.unlock();
            GetGuiUpdate().AddFutureStatusFlowControl(gui::kStatusCaesura, 0, tick);
            return true;
        }
        caesuraCountOnSeek_ = false;
    }
    if (caesuraStack_.empty() || caesuraStack_.front().GetTickIndex() != tick)
        return false;
    CountdownCaesura& next = caesuraStack_.front();
    // Already filed for this queued copy, so nothing is sent, but true still tells the caller that
    // the caesura owns the status.
    if (next.GetZeroCountHasBeenReported())
        return true;
    // Marked before the lock is released, so that a second thread arriving here does not file the
    // same status again.
    next.SetZeroCountHasBeenReported();
    state.unlock();
    GetGuiUpdate().AddFutureStatusFlowControl(gui::kStatusCaesura, 0, tick);
    return true;
}

void ShowControl::ExpireOutOfRangeCaesuras(unsigned tick)
{
    // The caller must hold stateLock_. The exact-tick test keeps a caesura lying on the new
    // position even if the countdown range does not include it.
    std::erase_if(caesuraStack_, [tick](const CountdownCaesura& caesura) {
        return !caesura.WithinCountdownRange(tick) && caesura.GetTickIndex() != tick;
    });
}

void ShowControl::SetCaesuraPost_(bool post)
{
    StateLock state(stateLock_);
    caesuraPost_ = post;
}
