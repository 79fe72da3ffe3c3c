/*
 * Turns the transport controls of the user interface and of MIDI into calls on the player. Most
 * calls pass straight through; those that pause or stop playback also bring the GUI update into
 * line, after the player has acted. Loading a song first stops what is playing, and a jump to a
 * time in another song loads, seeks and then resumes, in that order.
 */
#include <stdexcept>

#include "gui_update.h"
#include "interface.h"
#include "player.h"
#include "vesk_core/gui_dispatcher.h"

void Interface::Play()
{
    // The cast makes the lookup of Play start in the output interface and not in Player, so the
    // declaration and access rules there apply.
    static_cast<vesk_audio::PlayerOutputInterface&>(GetPlayer()).Play();
}

void Interface::Pause(bool flag)
{
    Player& player = GetPlayer();
    // A pending caesura takes the request: it is cancelled, and neither the player nor the GUI is
    // paused. In the Faded state this does not apply, and the call pauses as usual.
    if (player.HasPendingCaesura() && player.GetPlayerState() != PlayerState::Faded) {
        player.UserCancelCaesura();
        return;
    }
    player.Pause(flag);
    GetGuiUpdate().Pause();
}

// Takes the same route as a pause from the user interface, including the cancelling of a pending
// caesura.
void Interface::PauseForMidiCommand_()
{
    Pause(false);
}

void Interface::Stop()
{
    GetPlayer().UserRequestedStop();
}

void Interface::Continue()
{
    GetPlayer().Continue();
}

void Interface::FlowControlExit()
{
    GetPlayer().FlowControlExit();
}

void Interface::NextSong()
{
    GetPlayer().NextSong();
}

void Interface::PrevSong()
{
    GetPlayer().PrevSong();
}

void Interface::StopIfPlaying_()
{
    // The GUI pause and the notification follow only if something was really stopped, so loading a
    // song while idle announces no stop.
    if (GetPlayer().StopIfPlaying()) {
        GetGuiUpdate().Pause();
        notify::guiDispatcher.SendPlaybackStopped();
    }
}

// Playback is not resumed here, unlike in LoadSongAtTime.
void Interface::LoadSong(std::string song)
{
    StopIfPlaying_();
    GetPlayer().LoadSong(std::move(song));
}

void Interface::LoadSongAtTime(std::string song, unsigned tick)
{
    Player& player = GetPlayer();
    // Has to be read before StopIfPlaying_, which ends the very state it records. The seek then
    // comes after the load, so that the tick applies to the new song.
    const bool wasPlaying = player.IsPlaying();
    StopIfPlaying_();
    player.LoadSong(std::move(song));
    player.Seek(tick);
    if (wasPlaying)
        Play();
}

void Interface::Seek(unsigned tick)
{
    GetPlayer().Seek(tick);
}

void Interface::SeekLeft()
{
    GetPlayer().SeekLeft();
}

void Interface::SeekRight()
{
    GetPlayer().SeekRight();
}

void Interface::SeekToNextMeasure()
{
    GetPlayer().SeekToNextMeasure();
}

void Interface::SeekToPreviousMeasure()
{
    GetPlayer().SeekToPreviousMeasure();
}

bool Interface::SeekToBar(std::string barLabel)
{
    unsigned tick = 0;
    // Only the bar lookup is inside the try. An unknown bar gives false with the position
    // unchanged, while an out_of_range thrown by Seek itself still reaches the caller and is not
    // mistaken for a missing bar.
    try {
        tick = editor_->GetBarTickIndex(CurrentSong_(), barLabel);
    } catch (const std::out_of_range&) {
        return false;
    }
    Seek(tick);
    return true;
}

void Interface::Fade(std::function<void()> done, float seconds)
{
    GetPlayer().Fade(std::move(done), seconds);
}

void Interface::FadeTo(std::function<void()> done, float seconds, float level)
{
    GetPlayer().FadeTo(std::move(done), seconds, level);
}

void Interface::CancelFade()
{
    GetPlayer().CancelFade(true);
}

void Interface::SetTempoScale(double factor)
{
    GetPlayer().SetTempoScale(factor);
}

void Interface::SetTransposition(int semitones)
{
    GetPlayer().SetTransposition(semitones);
}

unsigned char Interface::GetState()
{
    // The enum's numeric value; the GetIs methods below each compare the same state with a single
    // enumerator.
    return static_cast<unsigned char>(GetPlayer().GetPlayerState());
}

bool Interface::GetIsStopped()
{
    return GetPlayer().GetPlayerState() == PlayerState::Stopped;
}

bool Interface::GetIsPlaying()
{
    return GetPlayer().GetPlayerState() == PlayerState::Playing;
}

bool Interface::GetIsPaused()
{
    return GetPlayer().GetPlayerState() == PlayerState::Paused;
}

bool Interface::GetIsFaded()
{
    return GetPlayer().GetPlayerState() == PlayerState::Faded;
}

bool Interface::IsStopped()
{
    // Asks the player's own IsStopped and not its state value, so do not swap it for GetIsStopped
    // without checking both.
    return GetPlayer().IsStopped();
}

double Interface::GetElapsedTime()
{
    return GetPlayer().GetElapsedTime();
}

unsigned Interface::GetMinStartTickIndex()
{
    return GetPlayer().GetMinStartTickIndex();
}

unsigned Interface::GetTickIndex()
{
    // The position comes from the GUI update, whereas GetElapsedTime asks the player directly.
    return GetGuiUpdate().GetTickIndex();
}

std::string Interface::GetCurrentSongNumber()
{
    return CurrentSong_();
}

void Interface::UpdateOnce()
{
    GetGuiUpdate().UpdateAll();
}
