// The playback loop: one stretch at a time, asking the flow control first, sending each message
// at its absolute deadline.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "midi_player_engine.h"
#include "playback_output.h"
#include "show_navigation.h"
#include "show_navigation_errors.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"

namespace {

// Length of a stretch when no tick count is set. Tempo scale, mixer and level are followed once
// per stretch, so this is also how finely a fade moves.
constexpr double kStretchSeconds = 0.010;
constexpr auto kStatusVolumeInterval = std::chrono::milliseconds(100);
// Far longer than any sink holds a message it took ahead.
constexpr auto kLongSent = std::chrono::seconds(1);
// Room for a silence of every note on every channel and a restart's messages.
constexpr size_t kOutboxCapacity = 4096;

using Seconds = std::chrono::duration<double>;

// The scale is used as a divisor when deadlines are worked out, so zero, negative and non-finite
// values fall back to 1.0.
double ValidScale(double scale)
{
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

} // namespace

MidiPlayer::Engine::Engine(MidiPlayer& player, vesk_midi::ShowData& show, MidiTimeCodeController& timeCode,
                           const MidiPlayerOptions& options)
    : player_(player)
    , show_(show)
    , manualClock_(options.manualClock)
    , realTimePriority_(options.realTimePriority)
    , showControl_(player.GetActiveSongNumberRef(), show, player.GetUserControls())
    , output_(options, timeCode)
    , sink_(output_.Follow())
    , timeCode_(timeCode)
    , stretchTicks_(options.stretchTicks)
    , worker_([this] { return PlanAfterCurrentSong(); }, [] { SendSongEndNotice(); })
{
    // FlushLocked swaps these two buffers, so both need the room.
    outbox_.reserve(kOutboxCapacity);
    sending_.reserve(kOutboxCapacity);
    // Started last, once the members its callbacks use have been built.
    worker_.Start();
}

MidiPlayer::Engine::~Engine()
{
    JoinThread();
    // Destroyed from its own thread (a completion that destroyed the player): it must not join
    // itself, and a joinable thread must not be destroyed.
    if (thread_.joinable())
        thread_.detach();
}

void MidiPlayer::Engine::SetStretchTicks(uint32_t ticks)
{
    // Takes effect with the next stretch; 0 chooses the length by time instead.
    std::lock_guard<std::mutex> lock(mutex_);
    stretchTicks_ = ticks;
}

// One turn of playback. The state is settled and a stretch chosen under mutex_; completions,
// notices and the flow control are then called without it. The generation copied into `start` is
// how the later parts notice that a play, hold or jump came in between.
MidiPlayer::Engine::StepOutcome MidiPlayer::Engine::Step(uint32_t maxTicks, std::optional<TimePoint> until)
{
    // Read before the flow jump is taken. Read afterwards, it would miss a stop that fell between
    // the two, and the stopped run's jump would survive.
    const uint64_t stops = stops_;
    const std::optional<uint32_t> flowJump = TakeFlowJump();
    StretchStart start;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Comes before the test for rendering because a hold queues its silence and may leave the
        // sending to this thread. The lock is released while sending, so the state is tested only
        // afterwards.
        FlushLocked(lock);
        // A jump recorded before a stop is not taken after it; a target handed over directly
        // since then is newer and wins.
        if (flowJump && stops_ == stops && pendingJump_ == kNoJump)
            pendingJump_ = *flowJump;
        if (!rendering_ || !song_)
            return StepOutcome::Idle;
        start = BeginStretchLocked(maxTicks, until);
        FlushLocked(lock);
    }
    if (start.reportVolume)
        notify::guiDispatcher.SendStatusVolume(static_cast<int>(std::lround(start.level * 1000.0)));
    // Called without mutex_, so the completion may use the player. The step ends here because the
    // completion may have changed the song, the position or the state.
    if (start.fadeDone) {
        start.fadeDone();
        return StepOutcome::Progressed;
    }
    if (start.fadedOut)
        return StepOutcome::Progressed;
    if (start.pos >= start.songEnd) {
        EndOfSong(start.generation);
        return StepOutcome::Progressed;
    }
    // Happens when the time limit falls before the next tick: the stretch end is then pulled back
    // to its start and there is nothing to render.
    if (start.end <= start.pos)
        return StepOutcome::TimeUp;
    return PlayStretch(start);
}

// Clears the jump as it reads it, so that each one is taken once.
std::optional<uint32_t> MidiPlayer::Engine::TakeFlowJump()
{
    if (!showControl_.GetJump())
        return std::nullopt;
    const uint32_t target = showControl_.LastJumpTarget();
    showControl_.ClearJump();
    return target;
}

bool MidiPlayer::Engine::AbandonedSince(const StretchStart& start)
{
    if (generation_ == start.generation)
        return false;
    // A stop also discards a jump the flow control set while the stretch was being worked on.
    // After a pause or another jump it is kept for the next step.
    if (stops_ != start.stops)
        showControl_.ClearJump();
    return true;
}

MidiPlayer::Engine::StretchStart MidiPlayer::Engine::BeginStretchLocked(uint32_t maxTicks,
                                                                        std::optional<TimePoint> until)
{
    StretchStart start;
    start.songEnd = showControl_.GetEndTickIndex();
    const TimePoint now = NowLocked();
    // Taken and cleared in one atomic step, since RecordJump writes it without mutex_. A jump also
    // covers a pending restart: RestartLocked runs once and clears restart_.
    const int64_t jump = pendingJump_.exchange(kNoJump);
    if (jump != kNoJump)
        RestartLocked(now, static_cast<uint32_t>(jump));
    else if (restart_)
        RestartLocked(now, std::nullopt);
    // Read after the restart, which may have moved it.
    start.pos = position_;
    FollowTempoScaleLocked(start.pos);

    if (fade_.IsDoneAt(now)) {
        start.fadedOut = fade_.GetKind() == FadeGain::Kind::Out;
        start.fadeDone = fade_.Finish();
        // The gain is held at 0 before the hold, so the level applied below is silent too. Play
        // sets it back to 1 when it finds the Faded state.
        if (start.fadedOut) {
            fade_.Settle(0.0);
            HoldLocked(PlayerState::Faded);
        }
    }
    FollowMixerLocked(now);
    ApplyLevelLocked(now);
    start.level = LevelLocked(now);
    // With 10 ms stretches about one in ten reports the volume.
    if (now - lastStatusVolume_ >= kStatusVolumeInterval) {
        lastStatusVolume_ = now;
        start.reportVolume = true;
    }
    // Taken under the lock together with the position. A hold or jump from here on changes the
    // count, and the stretch gives up when it sees that.
    start.generation = generation_;
    start.stops = stops_;
    if (!start.fadedOut && start.pos < start.songEnd)
        start.end = StretchEndLocked(start.pos, start.songEnd, maxTicks, until);
    return start;
}

// Asks the flow control about the stretch, shortens it where needed, hands over its cues and
// renders it. mutex_ is not held during flow control calls, so the generation is compared again
// after them.
MidiPlayer::Engine::StepOutcome MidiPlayer::Engine::PlayStretch(const StretchStart& start)
{
    const uint32_t pos = start.pos;
    uint32_t end = start.end;
    showControl_.MovePosition(pos);
    const FindNextControlEventResult answer = showControl_.AdvanceStep(pos, end);
    if (AbandonedSince(start))
        return StepOutcome::Interrupted;
    // The cut is recorded as a jump and nothing of this stretch is rendered; the next step
    // restarts at the target. A target at or before the position is not followed here.
    if (answer.cutFound && answer.tickIndex > pos) {
        RecordJump(answer.tickIndex);
        return StepOutcome::Progressed;
    }
    // Playback standing on the tick of a caesura still pending is held there again, even if the
    // advance did not report it.
    const bool atPendingCaesura = player_.HasPendingCaesura() && showControl_.GetCaesuraTickIndex() == pos;
    if (answer.caesuraReached || atPendingCaesura) {
        if (!player_.GetUserCanceledCaesura()) {
            HoldAtCaesura(pos, start.generation);
            return StepOutcome::Progressed;
        }
        player_.ResetForRecovery();
    }
    // With a stretch from 100 to 110 and an event at 105, the stretch ends at 105. An event at its
    // first tick would leave it empty and is passed over.
    if (answer.stopBeforeTarget && answer.tickIndex > pos && answer.tickIndex < end)
        end = answer.tickIndex;

    int leadMs = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (generation_ != start.generation)
            return StepOutcome::Interrupted;
        end = std::min(end, song_->NextStopAfter(pos));
        // Rounded up: a cue never leaves before its tick's deadline.
        const auto lead = std::chrono::ceil<std::chrono::milliseconds>(DeadlineLocked(pos) - NowLocked());
        // A deadline 12.3 ms ahead gives 13; one already past gives 0.
        leadMs = static_cast<int>(std::max<int64_t>(lead.count(), 0));
    }
    // Handed over before rendering, which blocks until the stretch has been sent, and after the
    // last change to `end`, so that cues and notes cover the same ticks.
    showControl_.HandOverOsc(pos, end, leadMs);

    if (!RenderStretch(pos, end, start.generation))
        return StepOutcome::Interrupted;
    showControl_.MovePosition(end);
    showControl_.ProcessLoopEventsAtCurrentTickIndex();
    if (AbandonedSince(start))
        return StepOutcome::Interrupted;
    // A loop on the last tick has set a jump by now, in one of these two places; it then goes back
    // instead of ending the song.
    if (end >= start.songEnd && pendingJump_ == kNoJump && !showControl_.GetJump())
        EndOfSong(start.generation);
    return StepOutcome::Progressed;
}

// Collects the messages of [from, to) by deadline, then sends each in its turn. False means the
// generation changed; position_ then stays at the last tick reached and the stretch is not counted
// in ticksRendered_.
bool MidiPlayer::Engine::RenderStretch(uint32_t from, uint32_t to, uint64_t generation)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (generation_ != generation)
        return false;
    const TimePoint now = NowLocked();
    const double level = LevelLocked(now);
    PlaybackSong& song = *song_;

    outgoing_.clear();
    // Time code and beat clock join the song's messages in deadline order.
    // Merged through a second buffer: an in-place merge would allocate its own.
    const auto mergeTail = [this](size_t tailStart) {
        const auto tail = outgoing_.begin() + static_cast<std::ptrdiff_t>(tailStart);
        merged_.clear();
        // Both halves must already be sorted. At equal deadlines the first half goes first: song
        // messages, then time code, then beat clock.
        std::merge(outgoing_.begin(), tail, tail, outgoing_.end(), std::back_inserter(merged_),
                   [](const Outgoing& a, const Outgoing& b) { return a.deadline < b.deadline; });
        outgoing_.swap(merged_);
    };
    // Read at the first tick and used for the whole stretch.
    const int transposition = player_.GetUserControls().GetTransposition() + song.TranspositionAt(from);
    for (sequencer::ScheduledEvent event : song.Renderer().Render(from, to, transposition)) {
        channelVolume_.Apply(event, level);
        Outgoing message{DeadlineLocked(event.tick), event.tick, {}, event.size};
        std::memcpy(message.bytes, event.bytes, event.size);
        outgoing_.push_back(message);
    }
    const double fromSeconds = song.SecondsFromStart(from);
    timeCode_.QuarterFrames(fromSeconds, song.SecondsFromStart(to), quarterFrames_);
    if (!quarterFrames_.empty()) {
        const size_t songMessages = outgoing_.size();
        const TimePoint fromDeadline = DeadlineLocked(from);
        for (const sequencer::QuarterFrame& frame : quarterFrames_) {
            // Song time becomes real time: a frame 10 ms into the stretch is sent after 5 ms at
            // scale 2. The frame carries the stretch's first tick, so it never moves position_
            // forward.
            const auto offset = std::chrono::duration_cast<std::chrono::nanoseconds>(
                Seconds((frame.seconds - fromSeconds) / anchorScale_));
            outgoing_.push_back({fromDeadline + offset, from, {frame.bytes[0], frame.bytes[1]}, 2});
        }
        mergeTail(songMessages);
    }
    beatClock_.Due(song.Clock(), from, to, clockPulses_);
    if (!clockPulses_.empty()) {
        const size_t earlier = outgoing_.size();
        constexpr uint8_t clockByte = sequencer::MidiClockGenerator::kTimingClock;
        for (const sequencer::ClockPulse& pulse : clockPulses_)
            outgoing_.push_back({DeadlineAtLocked(pulse.seconds), pulse.tick, {clockByte}, 1});
        mergeTail(earlier);
    }

    // The end of the previous stretch no longer applies once this one sends. A stop during the
    // loop must silence now, not at that old end.
    continuity_.reset();
    pendingNoteOffs_.ForgetBefore(now - kLongSent);
    for (const Outgoing& message : outgoing_) {
        if (!WaitUntilLocked(lock, message.deadline, generation))
            return false;
        SendLocked(message.bytes, message.size, message.deadline);
        beatClock_.Sent(message.bytes, message.size, message.tick);
        // Kept from going back: after a note at tick 105, a quarter frame carrying tick 100 leaves
        // 105.
        position_ = std::max(position_.load(), message.tick);
        FlushLocked(lock);
    }
    const TimePoint end = DeadlineLocked(to);
    // Waited for even if the stretch has no messages; this paces rests.
    if (!WaitUntilLocked(lock, end, generation))
        return false;
    // Lets a jump taken next start exactly where this stretch ends, without a gap or a cut-off
    // note.
    continuity_ = end;
    position_ = to;
    ticksRendered_ += to - from;
    return true;
}

void MidiPlayer::Engine::HoldAtCaesura(uint32_t tick, uint64_t generation)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (generation_ != generation)
            return;
        // Set before the hold, which passes position_ to the beat clock as its stopping place.
        position_ = tick;
        HoldLocked(PlayerState::Paused);
        FlushLocked(lock);
    }
    player_.GUINotifyCaesura();
    notify::guiDispatcher.SendPlaybackPaused();
    showControl_.OnCaesuraStop();
}

// An attacca song is tried first, while the player is still rendering, so the music runs on
// without a hold. Otherwise playback stops and the end is announced.
void MidiPlayer::Engine::EndOfSong(uint64_t generation)
{
    if (generation_ != generation)
        return;
    if (FollowAttacca())
        return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Compared again because the search for a next song ran without the lock; a newer command
        // wins.
        if (generation_ != generation)
            return;
        HoldLocked(PlayerState::Stopped);
        FlushLocked(lock);
    }
    // Its receivers load the next song: not on the playback thread.
    if (manualClock_)
        SendSongEndNotice();
    else
        worker_.AnnounceSongEnd();
}

bool MidiPlayer::Engine::FollowAttacca()
{
    if (std::unique_ptr<SongChangeWorker::Plan> plan = worker_.Take()) {
        // A plan without a next song is put back, and the song ends in the ordinary way.
        if (!plan->next) {
            worker_.PutBack(std::move(plan));
            return false;
        }
        LoadPrepared(*plan->next);
        worker_.Retire(std::move(plan));
        return true;
    }
    // No plan was ready, so the next song is looked up here. The change log is released at the end
    // of the try block, before ChangeSong runs.
    if (!player_.CurrentSongIsAttacca())
        return false;
    const std::string current = player_.GetActiveSongNumberRef().Get();
    std::string next;
    try {
        ActiveChangeLogShared log;
        next = vesk_ext::get_song_after(log.Get(), show_, current);
    } catch (const vesk_ext::EndOfShow&) {
        // the show ends here: stop as after any song
        return false;
    }
    ChangeSong(next);
    return true;
}

void MidiPlayer::Engine::SendSongEndNotice()
{
    notify::callbackDispatcher.Notify(notify::names::stopped_at_end_of_song, nullptr);
}

void MidiPlayer::Engine::AdvanceTicks(uint32_t n)
{
    uint64_t remaining = n;
    while (remaining > 0) {
        uint64_t before = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Progress is measured in rendered ticks, not by position, which jumps and loops move.
            // Advancing 25 ticks in stretches of 10 takes 10, 10 and 5; a step that only jumps
            // takes nothing off.
            before = ticksRendered_;
        }
        const uint32_t limit =
            static_cast<uint32_t>(std::min<uint64_t>(remaining, std::numeric_limits<uint32_t>::max()));
        if (Step(limit, std::nullopt) == StepOutcome::Idle)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        remaining -= std::min(remaining, ticksRendered_ - before);
    }
}

void MidiPlayer::Engine::AdvanceMilliseconds(double ms)
{
    TimePoint until;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        until = virtualNow_ + std::chrono::duration_cast<TimePoint::duration>(
                                  std::chrono::duration<double, std::milli>(std::max(ms, 0.0)));
    }
    for (;;) {
        const StepOutcome outcome = Step(std::numeric_limits<uint32_t>::max(), until);
        if (outcome == StepOutcome::Idle || outcome == StepOutcome::TimeUp)
            break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Steps end on whole ticks. If ticks fall every 2 ms, advancing 5 ms renders up to 4 ms and
    // this adds the rest. It also lets time pass when nothing plays.
    virtualNow_ = std::max(virtualNow_, until);
}

MidiPlayer::Engine::TimePoint MidiPlayer::Engine::NowLocked() const
{
    return manualClock_ ? virtualNow_ : sequencer::PlaybackClock::now();
}

MidiPlayer::Engine::TimePoint MidiPlayer::Engine::DeadlineLocked(uint32_t tick) const
{
    return DeadlineAtLocked(song_->Tempo().SecondsAt(tick));
}

// Song time is measured from the anchor and divided by the scale: with the anchor at 10 s and
// scale 2, song second 12 is due 1 s after anchorTime_.
MidiPlayer::Engine::TimePoint MidiPlayer::Engine::DeadlineAtLocked(double songSeconds) const
{
    const double seconds = (songSeconds - song_->Tempo().SecondsAt(anchorTick_)) / anchorScale_;
    return anchorTime_ + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
}

// The reverse of DeadlineLocked: real time since the anchor is multiplied by the scale.
uint32_t MidiPlayer::Engine::TickAtLocked(TimePoint time) const
{
    const sequencer::TempoMap& tempo = song_->Tempo();
    const double elapsed = Seconds(time - anchorTime_).count() * anchorScale_;
    return tempo.TickAt(tempo.SecondsAt(anchorTick_) + elapsed);
}

void MidiPlayer::Engine::AnchorLocked(uint32_t tick, TimePoint time)
{
    anchorTick_ = tick;
    anchorTime_ = time;
    anchorScale_ = TempoScaleLocked(tick);
}

double MidiPlayer::Engine::TempoScaleLocked(uint32_t tick) const
{
    return ValidScale(player_.GetUserControls().GetTempoScale()) * song_->TempoScaleAt(tick);
}

void MidiPlayer::Engine::FollowTempoScaleLocked(uint32_t tick)
{
    const double scale = TempoScaleLocked(tick);
    if (scale == anchorScale_)
        return;
    // Worked out with the old scale, so time already played is not rescaled. Anchored at 0 with
    // scale 1, a change to 2 at song second 4 leaves that tick at 4 s and puts second 6 at 5 s.
    const TimePoint at = DeadlineLocked(tick);
    anchorTick_ = tick;
    anchorTime_ = at;
    anchorScale_ = scale;
}

// Needs pos below songEnd, as the unsigned difference would wrap otherwise. That same difference
// keeps the sum from overflowing.
uint32_t MidiPlayer::Engine::StretchEndLocked(uint32_t pos, uint32_t songEnd, uint32_t maxTicks,
                                              std::optional<TimePoint> until) const
{
    uint32_t ticks = stretchTicks_;
    if (ticks == 0) {
        const sequencer::TempoMap& tempo = song_->Tempo();
        const uint32_t tenMs = tempo.TickAt(tempo.SecondsAt(pos) + kStretchSeconds * anchorScale_);
        // At least one tick, or a slow tempo with ticks longer than 10 ms would never move on.
        ticks = std::max<uint32_t>(tenMs > pos ? tenMs - pos : 0, 1);
    }
    uint32_t end = pos + std::min({ticks, maxTicks, songEnd - pos});
    if (until)
        end = std::min(end, std::max(pos, TickAtLocked(*until)));
    return end;
}

MidiPlayer::Engine::TimePoint MidiPlayer::Engine::SilenceLocked()
{
    const TimePoint now = NowLocked();
    // True when the last stretch was handed over in full and its end still lies ahead. The silence
    // then waits for that end; otherwise it is due now and the sink is told to drop what it holds.
    const bool ranOn = continuity_ && *continuity_ > now;
    const TimePoint at = ranOn ? *continuity_ : now;
    if (!ranOn) {
        if (const std::optional<TimePoint> sentUntil = sink_->DropPending()) {
            // Dropped messages were never heard, so the position goes back to them and a later
            // start plays them.
            RewindToLocked(*sentUntil);
            pendingNoteOffs_.Take(*sentUntil, scratch_);
            for (const sequencer::ScheduledEvent& event : scratch_)
                QueueLocked(event.bytes, event.size, at);
        }
    }
    // Queued directly rather than through SendLocked: the record of sounding notes is cleared
    // right below and need not follow these.
    channels_.SilenceMessages(scratch_);
    for (const sequencer::ScheduledEvent& event : scratch_)
        QueueLocked(event.bytes, event.size, at);
    channels_.Clear();
    if (song_)
        song_->Renderer().Reset();
    return at;
}

void MidiPlayer::Engine::RewindToLocked(TimePoint sentUntil)
{
    if (!song_)
        return;
    // Nothing before the tick playback last started from was sent in this run.
    if (sentUntil <= anchorTime_)
        sentUntil = anchorTime_;
    // Finds the first tick not yet sent. If tick 2 falls at 4 ms and sending reached 5 ms, tick 2
    // has gone out and tick 3 is where playback resumes.
    uint32_t tick = std::max(TickAtLocked(sentUntil), anchorTick_);
    if (DeadlineLocked(tick) < sentUntil)
        ++tick;
    if (tick < position_) {
        position_ = tick;
        beatClock_.Unsent(tick);
    }
}

// Silences the old place, then prepares the receivers for the new one before any note: song state,
// mixer, time code position and beat clock, all with one deadline that becomes the new anchor.
void MidiPlayer::Engine::RestartLocked(TimePoint now, std::optional<uint32_t> jump)
{
    SilenceLocked();
    // FlushLocked sends the queue to whichever sink is current, so the output changes only when no
    // message for the old one is waiting.
    if (nextSink_ && outbox_.empty()) {
        // Play emptied retiredSink_ when it set nextSink_, so nextSink_ is null after both swaps.
        // The old output is kept for a later Play to release outside the lock.
        retiredSink_.swap(sink_);
        sink_.swap(nextSink_);
    }
    // Applied after the silence, which may itself have moved the position back.
    if (jump)
        position_ = *jump;
    // After a break the sink gets its lead before the first message is due.
    now = continuity_.value_or(now + sink_->Lead());
    continuity_.reset();
    const uint32_t pos = position_;
    const double level = LevelLocked(now);
    song_->Events().ChaseMessages(pos, scratch_);
    for (const sequencer::ScheduledEvent& event : scratch_)
        SendEventLocked(event, now, level);
    // Sent after the song's own state, so the mixer's value is the last where both set the same
    // controller.
    mixer_.SetupMessages(mixerSetup_);
    for (const sequencer::ScheduledEvent& event : mixerSetup_)
        SendEventLocked(event, now, level);
    if (timeCode_.IsActive()) {
        const std::array<uint8_t, 10> fullFrame = timeCode_.FullFrame(song_->SecondsFromStart(pos));
        SendLocked(fullFrame.data(), fullFrame.size(), now);
    }
    for (const PlaybackBeatClock::Message& message : beatClock_.Restart(song_->Clock(), pos))
        SendLocked(message.bytes, message.size, now);
    AnchorLocked(pos, now);
    restart_ = false;
}

// Compares with the setup sent last, entry by entry, and sends only the changes. If the number of
// entries differs, all are sent.
void MidiPlayer::Engine::FollowMixerLocked(TimePoint now)
{
    mixer_.SetupMessages(scratch_);
    const auto same = [](const sequencer::ScheduledEvent& a, const sequencer::ScheduledEvent& b) {
        return a.size == b.size && std::equal(a.bytes, a.bytes + a.size, b.bytes);
    };
    for (size_t i = 0; i < scratch_.size(); ++i)
        if (scratch_.size() != mixerSetup_.size() || !same(scratch_[i], mixerSetup_[i]))
            SendLocked(scratch_[i].bytes, scratch_[i].size, now);
    mixerSetup_.swap(scratch_);
}

// Works on a copy, so scaling leaves the caller's event as it was.
void MidiPlayer::Engine::SendEventLocked(sequencer::ScheduledEvent event, TimePoint deadline, double level)
{
    channelVolume_.Apply(event, level);
    SendLocked(event.bytes, event.size, deadline);
}

void MidiPlayer::Engine::QueueLocked(const uint8_t* bytes, size_t size, TimePoint deadline)
{
    Outgoing message{deadline, 0, {}, static_cast<uint8_t>(size)};
    std::memcpy(message.bytes, bytes, std::min(size, sizeof message.bytes));
    outbox_.push_back(message);
}

void MidiPlayer::Engine::SendLocked(const uint8_t* bytes, size_t size, TimePoint deadline)
{
    QueueLocked(bytes, size, deadline);
    channels_.Observe(bytes, size);
    // A sink without a lead gets nothing ahead of time, so it has no note-offs to recover.
    if (sink_->Lead() > TimePoint::duration::zero())
        pendingNoteOffs_.Observe(bytes, size, deadline);
}

// Needs the lock held and returns with it held, but releases it while sending, so callers must
// check the state again. The loop picks up messages queued meanwhile.
void MidiPlayer::Engine::FlushLocked(std::unique_lock<std::mutex>& lock)
{
    while (!outbox_.empty()) {
        sending_.swap(outbox_);
        lock.unlock();
        try {
            for (const Outgoing& message : sending_)
                sink_->Send(message.bytes, message.size, message.deadline);
        } catch (...) {
            // The rest of the batch is given up, and the lock is taken again because the caller
            // expects to hold it.
            sending_.clear();
            lock.lock();
            throw;
        }
        sending_.clear();
        lock.lock();
    }
}

void MidiPlayer::Engine::HandOverLocked(std::unique_lock<std::mutex>& lock)
{
    // With the manual clock the calling thread sends the queue itself; otherwise the playback
    // thread is woken to do it.
    if (manualClock_)
        FlushLocked(lock);
    else
        wake_.notify_all();
}

bool MidiPlayer::Engine::WaitUntilLocked(std::unique_lock<std::mutex>& lock, TimePoint deadline,
                                         uint64_t generation)
{
    if (manualClock_) {
        // Time jumps straight to the deadline, without sleeping.
        virtualNow_ = std::max(virtualNow_, deadline);
        return generation_ == generation;
    }
    // A message already due goes out without a trip through the kernel; a sink with a lead takes
    // it that much earlier.
    const TimePoint handOver = deadline - sink_->Lead();
    // With a lead of 20 ms, a message due at 100 ms is handed over at 80 ms. A new generation ends
    // the wait early.
    if (sequencer::PlaybackClock::now() < handOver)
        wake_.wait_until(lock, handOver, [&] { return generation_ != generation; });
    return generation_ == generation;
}
