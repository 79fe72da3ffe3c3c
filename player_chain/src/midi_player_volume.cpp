// MidiPlayer's output level: user and show volume, fades.
#include <cmath>
#include <iostream>

#include "midi_player_engine.h"
#include "vesk_core/gui_dispatcher.h"

namespace {
// Rounds to the nearest whole thousandth, so 0.25 becomes 250 and 0.0996 becomes 100.
int Thousandths(double level)
{
    return static_cast<int>(std::lround(level * 1000.0));
}
} // namespace

void MidiPlayer::Fade(std::function<void()> done, float seconds)
{
    notify::guiDispatcher.SendPlaybackFading();
    engine_->StartFade(FadeGain::Kind::Out, 0.0, seconds, std::move(done));
}

void MidiPlayer::FadeTo(std::function<void()> done, float seconds, float level)
{
    // Checked before the clamp because NaN compares false with both bounds and would pass through
    // std::clamp unchanged.
    if (!std::isfinite(level)) {
        std::cerr << "FadeTo ignored: the level " << level << " is not a number." << std::endl;
        return;
    }
    notify::guiDispatcher.SendPlaybackFading();
    engine_->StartFade(FadeGain::Kind::To, std::clamp(static_cast<double>(level), 0.0, 1.0), seconds,
                       std::move(done));
}

void MidiPlayer::CancelFade(bool)
{
    engine_->CancelFade();
}

bool MidiPlayer::SetVolume(double level, vesk_audio::VolumeType type)
{
    return engine_->SetVolume(level, type);
}

double MidiPlayer::GetVolume(vesk_audio::VolumeType type)
{
    return engine_->GetVolume(type);
}

// While rendering, the completion is stored with the fade and Step calls it once the fade is over.
// Otherwise it is called from here, on the caller's thread.
void MidiPlayer::Engine::StartFade(FadeGain::Kind kind, double target, float seconds,
                                   std::function<void()> done)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (rendering_) {
            fade_.Start(kind, target, seconds, NowLocked(), std::move(done));
            return;
        }
        // Nothing plays: the fade has nothing to ramp and ends at once.
        if (kind == FadeGain::Kind::To)
            fade_.Settle(target);
    }
    // mutex_ is released by now, so the completion may call player methods that lock it.
    if (done)
        done();
}

void MidiPlayer::Engine::CancelFade()
{
    std::lock_guard<std::mutex> lock(mutex_);
    fade_.Cancel(NowLocked());
    // A finished fade-out leaves the gain at 0. Cancelling then restores full gain and turns Faded
    // into an ordinary pause.
    if (player_.GetPlayerState() == PlayerState::Faded) {
        fade_.Settle(1.0);
        player_.SetPlayerState(PlayerState::Paused);
    }
}

bool MidiPlayer::Engine::SetVolume(double level, vesk_audio::VolumeType type)
{
    if (!std::isfinite(level))
        return false;
    double output = 0.0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (type == vesk_audio::kShowVolume ? showVolume_ : userVolume_) = std::clamp(level, 0.0, 1.0);
        // Worked out under the lock that guards the change, but announced after its release.
        output = LevelLocked(NowLocked());
    }
    notify::guiDispatcher.SendStatusVolume(Thousandths(output));
    return true;
}

double MidiPlayer::Engine::GetVolume(vesk_audio::VolumeType type) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return type == vesk_audio::kShowVolume ? showVolume_ : userVolume_;
}

// The factors multiply: user 0.8, show 0.5 and a fade gain of 0.5 give 0.2.
double MidiPlayer::Engine::LevelLocked(TimePoint now) const
{
    return userVolume_ * showVolume_ * fade_.GainAt(now);
}

void MidiPlayer::Engine::ApplyLevelLocked(TimePoint now)
{
    scratch_.clear();
    // Rescale yields only channels whose value moved, so repeating this at an unchanged level
    // sends nothing.
    channelVolume_.Rescale(LevelLocked(now), scratch_);
    for (const sequencer::ScheduledEvent& event : scratch_)
        SendLocked(event.bytes, event.size, now);
}
