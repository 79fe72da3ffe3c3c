#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "interface.h"
#include "player_chain/midi_player.h"
#include "player_chain/midi_player_options.h"

namespace gui {
class GuiUpdate;
}
namespace vesk {
class PlayerOscCallback;
}

// The façade over a MidiPlayer. The most derived class starts the player once it is constructed
// and closes it first in its destructor; GetPlayer answers only in between.
class MidiInterface : public Interface {
public:
    ~MidiInterface() override;

    SongNames GetSongNamesBySongNumber() override;
    // The current song's start tick.
    unsigned GetCurrentStartTickIndex() override;
    // A stream over the show's score file; std::runtime_error when there is none.
    std::unique_ptr<std::istream> GetScoreTar() override;

    // std::logic_error "Player not ready" before the player started and once closing began.
    MidiPlayer& GetMidiPlayer();

protected:
    MidiInterface(const std::string& showFolder, const std::string& settingsFolder,
                  MidiPlayerOptions options);

    Player& GetPlayer() override;

    // Initialises the façade, builds the player, installs and starts the GUI updater, installs
    // the OSC callback (a null one drops the cues held so far), loads the first song and lets the
    // learned commands act. On failure everything it built is taken down before the exception
    // leaves.
    void StartPlayer(std::shared_ptr<vesk::PlayerOscCallback> oscCallback);
    // Shuts down when that has not happened, stops the learned commands and takes the GUI updater
    // down while it is still this player's. Safe to call again.
    void ClosePlayer();

private:
    void BuildPlayer_(std::shared_ptr<vesk::PlayerOscCallback> oscCallback);
    void UninstallGuiUpdate_();

    MidiPlayerOptions options_;
    std::unique_ptr<MidiPlayer> player_;
    gui::GuiUpdate* guiUpdate_ = nullptr;
    std::atomic<bool> ready_{false};
};
