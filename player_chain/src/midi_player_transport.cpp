// MidiPlayer's transport: play, stop, pause, jumps, seeks and shut-down.
#include <utility>

#include "gui_update.h"
#include "midi_player_engine.h"
#include "show_navigation_errors.h"
#include "vesk_core/gui_dispatcher.h"

void MidiPlayer::Play()
{
    engine_->Play();
}

bool MidiPlayer::StopIfPlaying()
{
    return engine_->StopIfPlaying();
}

void MidiPlayer::StopPlayback()
{
    engine_->Stop();
}

void MidiPlayer::HaltPlayback()
{
    engine_->Stop();
    engine_->DropPendingJump();
}

void MidiPlayer::Pause(bool fadeCompleted)
{
    engine_->Hold(PlayerState::Paused, fadeCompleted || GetPlayerState() == PlayerState::Faded);
    notify::guiDispatcher.SendPlaybackPaused();
}

void MidiPlayer::JumpToTickIndex(unsigned tick)
{
    engine_->RecordJump(tick);
}

void MidiPlayer::Seek(unsigned tick)
{
    MidiShowControl& flow = engine_->Flow();
    // A target inside a cut arrives through "internal_cut" as a jump to the cut's end.
    if (!flow.Seek(tick))
        engine_->RecordJump(flow.GetLastSeekTickIndex());
    // Nothing paces the display while stopped or paused: the new place is reported now.
    EnsureGuiIsCurrent();
}

void MidiPlayer::SeekLeft()
{
    Seek(engine_->Flow().GetSeekLeft());
}

void MidiPlayer::SeekRight()
{
    unsigned target = 0;
    try {
        target = engine_->Flow().GetSeekRight();
    } catch (const vesk_ext::NoNextMarker&) {
        return;
    }
    Seek(target);
}

void MidiPlayer::PrepareForExit()
{
    engine_->Shutdown();
}

void MidiPlayer::Shutdown()
{
    engine_->Shutdown();
}

void MidiPlayer::Engine::Play()
{
    std::shared_ptr<sequencer::MidiSink> chosen = output_.Follow();
    showControl_.ReportFlowAfresh();
    // Outputs this call lets go of are released after the lock.
    std::shared_ptr<sequencer::MidiSink> retired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (rendering_ || shutdown_ || !song_)
            return;
        // The playback loop takes a new output over when it starts.
        if (chosen == sink_)
            chosen.reset();
        nextSink_.swap(chosen);
        retired.swap(retiredSink_);
        if (player_.GetPlayerState() == PlayerState::Faded)
            fade_.Settle(1.0);
        rendering_ = true;
        restart_ = true;
        lastStatusVolume_ = NowLocked();
        player_.SetPlayerState(PlayerState::Playing);
        // Before the playback thread wakes: the start reaches the window ahead of the run's reports.
        notify::guiDispatcher.SendPlaybackStarted();
        InterruptLocked();
    }
    GetGuiUpdate().Unpause();
}

void MidiPlayer::Engine::Hold(PlayerState state, bool resetFade)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (resetFade)
        fade_.Settle(1.0);
    HoldLocked(state);
    HandOverLocked(lock);
}

void MidiPlayer::Engine::Stop()
{
    // Dropped before the hold: a stretch that reads the flow control after the hold finds no jump
    // of the stopped run, and one that read it before sees the stop.
    showControl_.ClearJump();
    Hold(PlayerState::Stopped, true);
}

bool MidiPlayer::Engine::StopIfPlaying()
{
    std::unique_lock<std::mutex> lock(mutex_);
    const PlayerState state = player_.GetPlayerState();
    if (state != PlayerState::Playing && state != PlayerState::Faded)
        return false;
    fade_.Settle(1.0);
    HoldLocked(PlayerState::Stopped);
    HandOverLocked(lock);
    return true;
}

void MidiPlayer::Engine::StopAfterFailure()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fade_.Settle(1.0);
        try {
            HoldLocked(PlayerState::Stopped);
        } catch (...) {
            // The output itself failed while silencing: stopped all the same.
            player_.SetPlayerState(PlayerState::Stopped);
            throw;
        }
    }
    notify::guiDispatcher.SendPlaybackStopped();
    GetGuiUpdate().Pause();
}

void MidiPlayer::Engine::HoldLocked(PlayerState state)
{
    if (state == PlayerState::Stopped)
        ++stops_;
    if (rendering_) {
        rendering_ = false;
        const TimePoint silence = SilenceLocked();
        if (beatClock_.Stop(position_)) {
            const uint8_t stop = sequencer::MidiClockGenerator::kStop;
            SendLocked(&stop, 1, silence);
        }
    }
    continuity_.reset();
    restart_ = true;
    player_.SetPlayerState(state);
    InterruptLocked();
}

void MidiPlayer::Engine::RecordJump(uint32_t tick)
{
    // Called from inside the flow control's locks: only atomics and a notify, never mutex_.
    pendingJump_ = tick;
    ++generation_;
    wake_.notify_all();
}

void MidiPlayer::Engine::DropPendingJump()
{
    pendingJump_ = kNoJump;
}

void MidiPlayer::Engine::InterruptLocked()
{
    ++generation_;
    wake_.notify_all();
}

void MidiPlayer::Engine::Shutdown()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        fade_.Settle(1.0);
        if (rendering_)
            HoldLocked(PlayerState::Stopped);
        shutdown_ = true;
        HandOverLocked(lock);
    }
    pendingJump_ = kNoJump;
    JoinThread();
    worker_.Stop();
}

uint32_t MidiPlayer::Engine::Position() const
{
    const int64_t pending = pendingJump_;
    return pending != kNoJump ? static_cast<uint32_t>(pending) : position_.load();
}
