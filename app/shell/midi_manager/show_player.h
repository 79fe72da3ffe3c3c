#pragma once

#include <memory>

class Interface;

namespace vesk {
class ShowManager;
}

namespace vesk::qt {

// The show manager's player, held for the duration of a call; std::logic_error when no show is
// open.
std::shared_ptr<Interface> RequirePlayer(const ShowManager& shows);

} // namespace vesk::qt
