#include "gui_update.h"
#include "interface.h"
#include "player.h"

void Interface::Play()
{
    static_cast<vesk_audio::PlayerOutputInterface&>(GetPlayer()).Play();
}

void Interface::Pause(bool flag)
{
    Player& player = GetPlayer();
    if (player.HasPendingCaesura() && player.GetPlayerState() != PlayerState::Faded) {
        player.UserCancelCaesura();
        return;
    }
    player.Pause(flag);
    GetGuiUpdate().Pause();
}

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

void Interface::NextSong()
{
    GetPlayer().NextSong();
}

void Interface::PrevSong()
{
    GetPlayer().PrevSong();
}

void Interface::SeekLeft()
{
    GetPlayer().SeekLeft();
}

void Interface::SeekRight()
{
    GetPlayer().SeekRight();
}
