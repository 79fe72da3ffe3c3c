/*
 * Carries the player behaviour shared by concrete players and leaves the actual playback to
 * virtual calls they implement. Questions about caesuras, jumps and measures are passed to
 * ShowControl, and the displayed position comes from the GUI updater. The state and its flags sit
 * behind a recursive lock taken briefly per access, while the reload and subscription flags are
 * atomic. Stopping, reloading and song-end handling combine these parts in a fixed order, with the
 * GUI told about playback changes along the way.
 */
#include "player.h"

#include <stdexcept>

#include "gui_update.h"
#include "show_control.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"
#include "vesk_midi/how_to_play.h"

namespace {
using StateLock = std::lock_guard<std::recursive_mutex>;
} // namespace

Player::Player(const std::string& /*showFolder*/)
{
    // The payload is read as a pointer to a uint32_t tick; a null one is ignored. The flag keeps
    // the callback from calling JumpToTickIndex, which is pure virtual here, before the derived
    // class is complete.
    notify::callbackDispatcher.AddCallback(this, notify::names::internal_cut, [this](void* payload) {
        if (subscriptionsEnabled_ && payload != nullptr)
            JumpToTickIndex(*static_cast<const uint32_t*>(payload));
    });
    notify::callbackDispatcher.AddCallback(this, notify::names::stopped_at_end_of_song, [this](void*) {
        if (subscriptionsEnabled_)
            StoppedAtEndOfSong();
    });
}

Player::~Player()
{
    // Also covers a derived constructor that throws: its destructor never runs, yet the callbacks
    // holding this pointer must go.
    RemoveSubscriptions();
}

bool Player::HasPendingCaesura()
{
    return GetShowControl().HasPendingCaesura();
}

bool Player::CurrentSongIsAttacca()
{
    return GetShowControl().SongIsAttacca(activeSongNumber_.Get());
}

void Player::GUINotifyCaesura()
{
    notify::guiDispatcher.SendCaesura(GetShowControl().GetCaesuraTickIndex());
}

bool Player::GetJump()
{
    return GetShowControl().GetJump();
}

void Player::ClearJump()
{
    GetShowControl().ClearJump();
}

bool Player::GetJumpForVampRepeatOrCut()
{
    return GetShowControl().GetJumpForVampRepeatOrCut();
}

bool Player::GetFermataCanceledCaesura()
{
    return GetShowControl().GetFermataCanceledCaesura();
}

// Refreshes the display once, but only while playback is not running.
void Player::EnsureGuiIsCurrent()
{
    if (!IsPlaying())
        GetGuiUpdate().UpdateOnce();
}

// A player without fades throws here and never calls done.
void Player::Fade(std::function<void()> /*done*/, float /*seconds*/)
{
    throw std::logic_error("Fade not implemented in this player.");
}

void Player::FadeTo(std::function<void()> /*done*/, float /*seconds*/, float /*level*/)
{
    throw std::logic_error("Fade not implemented in this player.");
}

// Goes through the virtual two-argument form, so a derived player that overrides that form handles
// user volume here too.
bool Player::SetVolume(double level)
{
    return SetVolume(level, vesk_audio::kUserVolume);
}

bool Player::SetVolume(double /*level*/, vesk_audio::VolumeType /*type*/)
{
    return false;
}

double Player::GetVolume()
{
    return GetVolume(vesk_audio::kUserVolume);
}

double Player::GetVolume(vesk_audio::VolumeType /*type*/)
{
    return 1.0;
}

// HowToPlay::SongBegin means there is no earlier measure, and the position then stays put. Seek is
// outside the try block, so its own exceptions reach the caller.
void Player::SeekToPreviousMeasure()
{
    unsigned tick = 0;
    try {
        tick = GetShowControl().GetPreviousMeasureTickIndex();
    } catch (const HowToPlay::SongBegin&) {
        return;
    }
    Seek(tick);
}

void Player::SeekToNextMeasure()
{
    unsigned tick = 0;
    try {
        tick = GetShowControl().GetNextMeasureTickIndex();
    } catch (const HowToPlay::SongEnd&) {
        return;
    }
    Seek(tick);
}

void Player::SetAttaccaState(const std::string& song, unsigned char value)
{
    GetShowControl().SetAttaccaState(song, value);
}

unsigned Player::GetMinStartTickIndex()
{
    return GetShowControl().GetMinStartTickIndex();
}

void Player::SetTempoScale(double factor)
{
    userControls_.SetTempoScale(factor);
}

void Player::SetTransposition(int semitones)
{
    userControls_.SetTransposition(semitones);
}

void Player::FlowControlExit()
{
    switch (GetPlayerState()) {
    case PlayerState::Playing:
        GetShowControl().FlowControlExit();
        return;
    case PlayerState::Faded:
        // The fade is canceled and the state set to Playing before the flow control is asked to
        // leave the section; Play comes last.
        CancelFade(true);
        SetPlayerState(PlayerState::Playing);
        GetShowControl().FlowControlExit();
        Play();
        return;
    default:
        // Reached when stopped or paused: no section is left, the flow control only checks what
        // remains before playback starts.
        GetShowControl().CheckForRemainingVampRepeatOrFermata();
        Play();
    }
}

void Player::Continue()
{
    FlowControlExit();
    notify::guiDispatcher.SendPlaybackStarted();
    GetGuiUpdate().Unpause();
}

void Player::CancelFade(bool) {}

void Player::SetOutputDeviceUid(const char* uid)
{
    std::lock_guard<std::mutex> lock(outputDeviceLock_);
    // A null uid is stored as an empty string.
    outputDeviceUid_ = uid != nullptr ? uid : "";
}

std::string Player::GetOutputDeviceUid()
{
    std::lock_guard<std::mutex> lock(outputDeviceLock_);
    return outputDeviceUid_;
}

PlayerState Player::GetPlayerState()
{
    StateLock lock(stateLock_);
    return state_;
}

void Player::SetPlayerState(PlayerState state)
{
    StateLock lock(stateLock_);
    state_ = state;
}

bool Player::IsPlaying()
{
    // The state is read once, so both comparisons judge the same value even if another thread
    // changes it meanwhile.
    const PlayerState state = GetPlayerState();
    return state == PlayerState::Playing || state == PlayerState::Faded;
}

bool Player::IsStopped()
{
    return GetPlayerState() == PlayerState::Stopped;
}

void Player::IsResetting(bool resetting)
{
    StateLock lock(stateLock_);
    isResetting_ = resetting;
}

bool Player::IsResetting()
{
    StateLock lock(stateLock_);
    return isResetting_;
}

unsigned Player::GetTickIndex()
{
    return GetGuiUpdate().GetTickIndex();
}

UserControls& Player::GetUserControls()
{
    return userControls_;
}

ActiveSongNumber& Player::GetActiveSongNumberRef()
{
    return activeSongNumber_;
}

// Without a pending caesura the flag is not set, so a stray request cannot linger.
// ResetForRecovery clears it.
void Player::UserCancelCaesura()
{
    if (!GetShowControl().HasPendingCaesura())
        return;
    StateLock lock(stateLock_);
    userCanceledCaesura_ = true;
}

void Player::UserRequestedStop()
{
    StopPlayback();
    notify::guiDispatcher.SendPlaybackStopped();
    gui::GuiUpdate& gui = GetGuiUpdate();
    gui.Pause();
    // The updater is refreshed after the pause and before its tick is read, as that tick decides
    // which show volume is restored.
    gui.UpdateOnce();
    const unsigned tick = gui.GetTickIndex();
    SetVolume(GetShowControl().VolumeAtTick(tick), vesk_audio::kShowVolume);
}

void Player::NotifyNewChangeLog()
{
    GetShowControl().NotifyNewChangeLog();
    NewChangeLogLoaded();
}

void Player::LoadNewChangeLog(const TickMapping& mapping)
{
    gui::GuiUpdate& gui = GetGuiUpdate();
    // The tick is taken before anything is stopped or reset, because it is the position the
    // mapping later translates for the new log.
    const unsigned tick = gui.GetTickIndex();
    if (StopIfPlaying()) {
        gui.Pause();
        notify::guiDispatcher.SendPlaybackStopped();
    }
    changeLogReloaded_ = true;
    HaltPlayback();
    GetShowControl().NotifyNewChangeLog();
    ResetPlayerNoFillBuffers();
    // The mapping runs only after the flow control has been told of the new log and reset. If tick
    // 480 maps to 960, playback is positioned at 960.
    Seek(mapping(tick));
}

void Player::MovePlayheadOutOfCut(unsigned start, unsigned end, const TickMapping& mapping)
{
    const unsigned tick = GetGuiUpdate().GetTickIndex();
    // The end is outside the cut: for 100 to 200, tick 199 seeks to mapping(100) while tick 200
    // stays.
    if (start <= tick && tick < end)
        Seek(mapping(start));
}

// Clears the user's caesura cancellation along with the flow control's state, so neither carries
// over into the next playback.
void Player::ResetPlayerNoFillBuffers()
{
    ResetForRecovery();
    GetShowControl().FullReset();
}

void Player::SetActiveSongNumber(const std::string& song)
{
    activeSongNumber_.Set(song);
}

void Player::SwapActiveSongNumber(std::string& song)
{
    activeSongNumber_.Swap(song);
}

void Player::ResetForRecovery()
{
    StateLock lock(stateLock_);
    userCanceledCaesura_ = false;
}

void Player::ResetForRecoveryAdvance()
{
    ResetForRecovery();
}

bool Player::GetUserCanceledCaesura()
{
    StateLock lock(stateLock_);
    return userCanceledCaesura_;
}

bool Player::GetChangeLogReloaded() const
{
    return changeLogReloaded_;
}

void Player::ClearChangeLogReloaded()
{
    changeLogReloaded_ = false;
}

void Player::EnableSubscriptions()
{
    subscriptionsEnabled_ = true;
}

void Player::RemoveSubscriptions()
{
    // The flag drops before the callbacks are removed, so one that starts in between returns
    // without acting.
    subscriptionsEnabled_ = false;
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

void Player::StoppedAtEndOfSong()
{
    notify::guiDispatcher.SendPlaybackStopped();
    GetGuiUpdate().Pause();
    // NextSong returns true when there is no next song, hence the notification on true.
    if (NextSong())
        notify::guiDispatcher.SendNoNextSong();
}
