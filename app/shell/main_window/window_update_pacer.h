#pragma once

// Paces the main window's updates from the player's status reports: the next update waits at
// least a frame after the last one ended, and as long again as that one cost (at most a tenth of a
// second), so that a flood of reports leaves the GUI thread time for everything else.

#include <chrono>
#include <optional>

namespace vesk::qt {

class WindowUpdatePacer {
public:
    using Clock = std::chrono::steady_clock;

    // How long the next update must still wait at `now`; zero when it may run.
    std::chrono::milliseconds WaitAt(Clock::time_point now) const;

    // An update ended at `now`, having cost `cost`.
    void Updated(Clock::time_point now, std::chrono::milliseconds cost);

    // Work that belongs to the last update (made at a later turn of the event loop) ended at
    // `now`, having cost `cost`.
    void AddToLastUpdate(Clock::time_point now, std::chrono::milliseconds cost);

private:
    std::optional<Clock::time_point> lastEnded_;
    std::chrono::milliseconds lastCost_{0};
};

} // namespace vesk::qt
