/*
 * Opens, repeats and closes loop sections. InsertLoopEvent_ admits a section met on the advance,
 * and ProcessLoopEventsAtCurrentTickIndex acts when the position stands on the first section's
 * end, either jumping back for another pass or closing it. A user's exit goes first to a live
 * fermata, then to a queued caesura or a vamp, whichever comes first.
 */
#include "show_control.h"

#include "vesk_core/gui_dispatcher.h"

void ShowControl::FlowControlExit()
{
    if (GetFermata()) {
        DoFlowControlExit_();
        return;
    }
    StateLock state(stateLock_);
    // With a vamp ending at 1920, a caesura at 1440 is dropped first and the vamp stays, while for
    // one at 2400 the vamp is cancelled instead.
    const bool dropCaesura = !caesuraStack_.empty() &&
                             (!loopEvents_.GetHasVamp() ||
                              caesuraStack_.front().GetTickIndex() < loopEvents_.GetFirstVampLoopEvent().end);
    if (dropCaesura)
        caesuraStack_.pop_front();
    else
        loopEvents_.CancelVamp();
    state.unlock();
    CheckForRemainingVampRepeatOrFermata();
}

void ShowControl::DoFlowControlExit_()
{
    StateLock state(stateLock_);
    // Tested again because the lock was free since the caller looked. A vamp that has finished its
    // passes also arrives here and normally takes the path below.
    if (fermata_) {
        if (HasPendingCaesura()) {
            fermataCanceledCaesura_ = true;
            caesuraPending_ = false;
            caesuraPost_ = false;
        }
        fermata_ = false;
        notify::guiDispatcher.SendVampOff();
        // Computed while the lock is held, since fermataEvent_ may be overwritten once it is
        // released.
        const unsigned target = GetCaesuraTickIndexAlignedWithClock(fermataEvent_.end());
        state.unlock();
        Seek(target);
        return;
    }
    loopEvents_.RemoveCanceledEventsEndingOnOrBefore(tickIndex_);
    loopEvents_.RemoveVamp();
    state.unlock();
    CheckForRemainingVampRepeatOrFermata();
}

void ShowControl::DoExpireFermata()
{
    StateLock state(stateLock_);
    fermata_ = false;
    loopEvents_.RemoveFermata();
    state.unlock();
    CheckForRemainingVampRepeatOrFermata();
}

bool ShowControl::GetFermata()
{
    StateLock state(stateLock_);
    return fermata_;
}

bool ShowControl::InsertLoopEvent_(const cmn::VeskEvent* event, unsigned /*tick*/)
{
    const LoopEvent loop(*event);
    // A section that holds no tick would end where it starts and loop without end.
    if (loop.end <= loop.start || !loopEvents_.InsertLoopEvent(loop))
        return false;
    if (loop.type == CL::Fermata::evt_code) {
        fermata_ = true;
        fermataEvent_ = CL::Fermata(event->start(), event->end(), event->EventId(), event->int_value());
    }
    return true;
}

void ShowControl::ProcessLoopEventsAtCurrentTickIndex()
{
    // Loops because several sections can end on one tick: closing one exposes the next. After a
    // jump back the position is a start tick, so the end test normally fails and the loop returns.
    for (;;) {
        StateLock state(stateLock_);
        if (loopEvents_.IsEmpty() || loopEvents_.GetFirstLoopEvent().end != tickIndex_)
            return;
        LoopEvent& first = loopEvents_.GetFirstLoopEvent();
        // A maxCount of 0 never finishes by counting. With maxCount 2 and count 1, the first
        // arrival raises count to 2 and jumps back, and the second closes the section.
        const bool passesDone = first.maxCount != 0 && first.count >= first.maxCount;
        if (first.type == CL::Fermata::evt_code) {
            state.unlock();
            DoExpireFermata();
        } else if (passesDone && first.type == CL::Repeat::evt_code) {
            state.unlock();
            DoRepeatOff();
        } else if (passesDone) {
            // The exit seeks and reports: the lock must be fully released first.
            state.unlock();
            DoFlowControlExit_();
        } else {
            ++first.count;
            // Copied because the calls below can change loopEvents_, after which the reference
            // first may no longer be valid.
            const unsigned start = first.start;
            FindNextControlEventOnSeek(start, true);
            SetJump(start, kit::LockReference<StateLock>(state), true);
        }
    }
}

void ShowControl::DoRepeatOff()
{
    StateLock state(stateLock_);
    loopEvents_.RemoveCanceledEventsEndingOnOrBefore(tickIndex_);
    // The removal above may have emptied the list, so it is checked again before the first entry
    // is taken off.
    if (!loopEvents_.IsEmpty())
        loopEvents_.RemoveFirstLoopEvent();
    state.unlock();
    CheckForRemainingVampRepeatOrFermata();
}
