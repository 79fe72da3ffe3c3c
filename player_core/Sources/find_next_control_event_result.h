#pragma once

#include <cstdint>

// The flow control's answer to one advance step.
struct FindNextControlEventResult {
    bool loopEventStarted = false;
    bool stopBeforeTarget = false;
    bool caesuraReached = false;
    bool cutFound = false;
    uint32_t tickIndex = 0;

    // Clears the flags; the tick stays.
    void Reset()
    {
        loopEventStarted = false;
        stopBeforeTarget = false;
        caesuraReached = false;
        cutFound = false;
    }
};
