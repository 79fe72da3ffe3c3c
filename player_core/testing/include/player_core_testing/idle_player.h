/*
 * Fills the place of a player where one is required but playback is not: commands do nothing and
 * queries give fixed answers.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "player.h"

// A player that never plays. Of a player the GUI updater reads only its user controls.
class IdlePlayer final : public Player {
public:
    IdlePlayer()
        : Player("")
    {
    }

    void NewChangeLogLoaded() override {}
    void Play() override {}
    double GetElapsedTime() override { return 0.0; }
    // There is no object to return a reference to, so asking for one fails with an exception.
    ShowControl& GetShowControl() override { throw std::logic_error("An idle player has no flow control."); }
    bool StopIfPlaying() override { return false; }
    void LoadSong(std::string) override {}
    // true means that there is no next song, as in TestPlayer.
    bool NextSong() override { return true; }
    void Pause(bool) override {}
    void PrevSong() override {}
    void Seek(unsigned) override {}
    void SeekLeft() override {}
    void SeekRight() override {}
    void PrepareForExit() override {}
    void Shutdown() override {}
    void HaltPlayback() override {}
    void StopPlayback() override {}
    void FlowControlExit() override {}
    void JumpToTickIndex(unsigned) override {}
};
