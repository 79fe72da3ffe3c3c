#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "player_chain/midi_player_options.h"
#include "player_chain/quenta_interface.h"

namespace vesk {

class PlayerOscCallback;

// The product's player interface over a show folder: a started MIDI player whose OSC cues go to
// the main program's callback (null when OSC is off).
class Quenta2Interface : public QuentaInterface {
public:
    // The façade's construction errors pass out; whatever the player's start built is taken down
    // before they do.
    Quenta2Interface(const std::string& showFolder, const std::string& settingsFolder,
                     std::shared_ptr<vesk::PlayerOscCallback> osc, MidiPlayerOptions options = {});
    // Shuts down when that has not happened yet and takes the GUI updater down.
    ~Quenta2Interface() override;

    // The installed callback's default destination port; nothing without a callback.
    void SetOscControlDefaultPort(uint16_t port) override;
    void DoOscProcessing(bool on) override;
};

} // namespace vesk
