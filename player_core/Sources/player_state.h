#pragma once

#include <cstdint>

enum class PlayerState : uint8_t {
    Stopped = 1,
    Playing = 2,
    Paused = 4,
    Faded = 8, // a fade has run and playback has not been resumed
};
