#pragma once

#include <cstdint>

namespace vesk::qt {

// Payload of notify::names::editControllerMarkerListSelected: the chosen marker's tick and
// whether the player was playing when it was chosen.
struct MarkerListSelection {
    uint32_t tick = 0;
    bool playing = false;
};

} // namespace vesk::qt
