/*
 * Adds OSC to the base interface: it starts the player with an OSC callback and hands later OSC
 * settings to the player's show control.
 */
#include "player_chain/quenta2_interface.h"

#include "player_osc_callback.h"
#include "show_control.h"

namespace vesk {

Quenta2Interface::Quenta2Interface(const std::string& showFolder, const std::string& settingsFolder,
                                   std::shared_ptr<vesk::PlayerOscCallback> osc, MidiPlayerOptions options)
    : QuentaInterface(showFolder, settingsFolder, std::move(options))
{
    StartPlayer(std::move(osc));
}

Quenta2Interface::~Quenta2Interface()
{
    // Done here, while the base part of the object still exists.
    ClosePlayer();
}

void Quenta2Interface::SetOscControlDefaultPort(uint16_t port)
{
    // Without a callback the port is ignored.
    if (std::shared_ptr<vesk::PlayerOscCallback> callback = GetMidiPlayer().GetShowControl().GetOscCallback())
        callback->SetDefaultDestinationPort(port);
}

void Quenta2Interface::DoOscProcessing(bool on)
{
    GetMidiPlayer().GetShowControl().DoOscProcessing(on);
}

} // namespace vesk
