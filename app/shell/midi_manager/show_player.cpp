/*
 * Turns a missing player into an exception, so that callers can use the returned pointer without a
 * null check.
 */
#include "midi_manager/show_player.h"

#include <stdexcept>

#include "interface.h"
#include "show/show_manager.h"

namespace vesk::qt {

std::shared_ptr<Interface> RequirePlayer(const ShowManager& shows)
{
    std::shared_ptr<Interface> player = shows.GetPlayer();
    if (!player)
        throw std::logic_error("No show is open.");
    return player;
}

} // namespace vesk::qt
