/*
 * Decides how far playback may run in one stretch and what it meets, leaving the answer in
 * findNextControlEventResult_. A step drops inactive loop events, checks for a queued caesura at
 * its first tick, then consults pairedEventMap_ from that tick on, and finally reports the vamp
 * light and status if they changed. SetJump and DoSkipAhead move the position instead, realigning
 * HowToPlay, the loop events and the caesura queue with the new tick. State is read and changed
 * under stateLock_, and GUI reports are sent after this code gives up its own hold on it.
 */
#include "show_control.h"

#include "gui_update.h"
#include "status_flow_control.h"
#include "vesk_core/gui_dispatcher.h"

namespace {

bool IsCaesura(const cmn::VeskEvent& event)
{
    return event.code() == CL::Caesura::evt_code;
}

bool IsCut(const cmn::VeskEvent& event)
{
    return event.code() == CL::Cut::evt_code;
}

bool IsFermata(const cmn::VeskEvent& event)
{
    return event.code() == CL::Fermata::evt_code;
}

} // namespace

void ShowControl::FindNextControlEventOnAdvance(unsigned from, unsigned to)
{
    DoFindNextControlEventOnAdvance_(from, to);
    // Every stretch asks: unchanged reports would only repeat what the window shows.
    ReportFlowState_(true);
}

void ShowControl::DoFindNextControlEventOnAdvance_(unsigned from, unsigned to)
{
    StateLock state(stateLock_);
    loopEvents_.RemoveInactiveEvents(from);
    // Must run before the caesura check, which sets caesuraReached in this same result.
    findNextControlEventResult_.Reset();
    // stateLock_ is recursive, so the callee's unlock before its GUI call gives up just its own
    // hold. Kept here, the mutex would stay locked through that call.
    state.unlock();
    const bool reached = DetectCaesuraAtTickIndex_(from);
    if (reached)
        return;
    state.lock();
    unsigned owedCounts = FindControlEventsFrom_(from, to);
    state.unlock();
    // The counts are sent after the walk: the map's lists hold raw pointers that a reload on
    // another thread may free while the lock is released.
    for (; owedCounts > 0; --owedCounts)
        SendCounts();
}

unsigned ShowControl::FindControlEventsFrom_(unsigned from, unsigned to)
{
    FindNextControlEventResult& result = findNextControlEventResult_;
    unsigned caesurasMet = 0;
    // Finds the entry at from or, failing that, the first later one, which then limits the
    // stretch.
    auto entry = pairedEventMap_.lower_bound(from);
    if (entry != pairedEventMap_.end() && entry->first == from) {
        for (const cmn::VeskEvent* event : entry->second) {
            if (IsCut(*event)) {
                // A cut ends the walk at once, before any section starting here is opened. A cut
                // from 1920 to 3840 met at 1920 yields 3840 as the tick to continue from.
                result.cutFound = true;
                result.tickIndex = event->end();
                return caesurasMet;
            }
            if (IsCaesura(*event)) {
                // The cast holds because BuildPairedEventMap_ files caesuras solely from the
                // counter's CountdownCaesura objects.
                const auto& caesura = static_cast<const CountdownCaesura&>(*event);
                // A caesura may already be queued when its countdown start is met again, so it
                // isn't queued twice. Its count is still owed.
                if (!StackHoldsCaesuraAt_(caesura.GetTickIndex()))
                    caesuraStack_.push_back(caesura);
                ++caesurasMet;
            }
        }
        bool lastInserted = false;
        for (const cmn::VeskEvent* event : entry->second) {
            // Cuts and caesuras were handled above, and a further fermata is passed over while one
            // is live.
            if (IsCaesura(*event) || IsCut(*event) || (IsFermata(*event) && fermata_))
                continue;
            lastInserted = InsertLoopEvent_(event, from);
        }
        // A newly opened section ends the step at from itself: no ticks are passed, and the caller
        // has to ask again.
        if (lastInserted) {
            result.loopEventStarted = true;
            result.tickIndex = from;
            return caesurasMet;
        }
        ++entry;
    }
    if (entry == pairedEventMap_.end()) {
        if (!AdvanceToCaesura(to, std::nullopt))
            result.tickIndex = to;
        return caesurasMet;
    }
    // The nearest stop wins. For a stretch from 0 to 480 with an entry at 240, a caesura at 120
    // stops it at 120, while one at 360 is left for later and the step stops at 240.
    if (AdvanceToCaesura(to, entry->first))
        return caesurasMet;
    // The stretch is half open: an entry exactly at to is not a stop here but is met as from by
    // the next step.
    if (entry->first < to) {
        result.stopBeforeTarget = true;
        result.tickIndex = entry->first;
    } else {
        result.tickIndex = to;
    }
    return caesurasMet;
}

bool ShowControl::AdvanceToCaesura(unsigned to, std::optional<unsigned> limit)
{
    StateLock state(stateLock_);
    const unsigned bound = limit && *limit < to ? *limit : to;
    // A pending caesura has already been reached, so it no longer holds the advance; otherwise
    // playback could not move on from it. Just the front of the queue is examined.
    if (caesuraStack_.empty() || caesuraPending_ || caesuraStack_.front().GetTickIndex() >= bound)
        return false;
    findNextControlEventResult_.stopBeforeTarget = true;
    findNextControlEventResult_.tickIndex = caesuraStack_.front().GetTickIndex();
    return true;
}

bool ShowControl::StackHoldsCaesuraAt_(unsigned tick) const
{
    // Takes no lock, so the caller must hold stateLock_.
    for (const CountdownCaesura& queued : caesuraStack_)
        if (queued.GetTickIndex() == tick)
            return true;
    return false;
}

void ShowControl::CheckForRemainingVampRepeatOrFermata()
{
    ReportFlowState_(false);
}

void ShowControl::ReportFlowAfresh()
{
    StateLock state(stateLock_);
    shownVampOn_.reset();
    shownStatus_.reset();
}

void ShowControl::ReportFlowState_(bool onlyChanges)
{
    StateLock state(stateLock_);
    const bool vampOn = loopEvents_.GetHasVampOrFermata();
    // An empty shownVampOn_ differs from both true and false, so the first report after
    // ReportFlowAfresh goes out. The new value is recorded under the lock before sending.
    const bool vampChanged = !onlyChanges || shownVampOn_ != vampOn;
    shownVampOn_ = vampOn;
    state.unlock();
    if (vampChanged) {
        if (vampOn)
            notify::guiDispatcher.SendVampOn();
        else
            notify::guiDispatcher.SendVampOff();
    }
    // A caesura's status takes precedence over a loop's. Forgetting the last status makes the
    // loop's be filed again once the caesura no longer applies.
    if (SendCounts()) {
        state.lock();
        shownStatus_.reset();
        return;
    }

    state.lock();
    const unsigned tick = tickIndex_;
    // Stays an empty type with count 0 when no loop is live, and that is filed too, replacing the
    // previous status.
    ShownFlowStatus status;
    if (!loopEvents_.IsEmpty()) {
        const LoopEvent& first = loopEvents_.GetFirstLoopEvent();
        if (first.type == CL::Vamp::evt_code) {
            status = {gui::kStatusVamp, first.count};
        } else if (first.type == CL::Repeat::evt_code) {
            status = {gui::kStatusRepeat, first.count};
        } else if (first.type == CL::Fermata::evt_code) {
            status = {gui::kStatusSkip, 0};
        }
    }
    if (onlyChanges && shownStatus_ == status)
        return;
    shownStatus_ = status;
    state.unlock();
    GetGuiUpdate().AddFutureStatusFlowControl(std::string(status.type), status.count, tick);
}

void ShowControl::SetJump(unsigned target, const kit::LockInterface& /*locks*/, bool forVampRepeatOrCut)
{
    StateLock state(stateLock_);
    // Must be read before tickIndex_ is overwritten below, or the origin of the jump is lost.
    preJumpTickIndex_ = tickIndex_.load();
    jump_ = true;
    jumpForVampRepeatOrCut_ = forVampRepeatOrCut;
    tickIndex_ = target;
    lastJumpTargetTickIndex_ = target;
    GetHowToPlay().SeekToTickIndex(target);
    loopEvents_.RemoveCanceledEventsStartingAfter(target);
    ExpireOutOfRangeCaesuras(target);
}

void ShowControl::DoSkipAhead(unsigned tick)
{
    // Same realignment as SetJump, but the jump flags and the pre-jump and target ticks keep their
    // values.
    StateLock state(stateLock_);
    tickIndex_ = tick;
    GetHowToPlay().SeekToTickIndex(tick);
    loopEvents_.RemoveCanceledEventsStartingAfter(tick);
    ExpireOutOfRangeCaesuras(tick);
}

bool ShowControl::GetJump()
{
    StateLock state(stateLock_);
    return jump_;
}

bool ShowControl::GetJumpForVampRepeatOrCut()
{
    StateLock state(stateLock_);
    return jumpForVampRepeatOrCut_;
}

void ShowControl::ClearJump()
{
    StateLock state(stateLock_);
    jump_ = false;
    jumpForVampRepeatOrCut_ = false;
}

unsigned ShowControl::GetPreJumpTickIndex()
{
    return preJumpTickIndex_;
}

unsigned ShowControl::GetLastJumpTargetTickIndex()
{
    return lastJumpTargetTickIndex_;
}

bool ShowControl::HasCutAtTickIndex(unsigned tick, unsigned* end)
{
    StateLock state(stateLock_);
    // Matches a cut's first tick alone; a tick inside a cut answers false. On false, *end is left
    // untouched.
    const auto entry = pairedEventMap_.find(tick);
    if (entry == pairedEventMap_.end())
        return false;
    for (const cmn::VeskEvent* event : entry->second) {
        if (IsCut(*event)) {
            *end = event->end();
            return true;
        }
    }
    return false;
}
