#include "main_window/window_update_pacer.h"

#include <algorithm>

namespace vesk::qt {

namespace {

// One frame at 60 frames a second.
constexpr std::chrono::milliseconds frame{16};
// The longest pause after a costly update, so that the reports after it wait no longer than this.
constexpr std::chrono::milliseconds pauseLimit{100};

} // namespace

std::chrono::milliseconds WindowUpdatePacer::WaitAt(Clock::time_point now) const
{
    if (!lastEnded_)
        return std::chrono::milliseconds(0);
    const auto pause = std::clamp(lastCost_, frame, pauseLimit);
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastEnded_);
    return std::max(pause - since, std::chrono::milliseconds(0));
}

void WindowUpdatePacer::Updated(Clock::time_point now, std::chrono::milliseconds cost)
{
    lastEnded_ = now;
    lastCost_ = cost;
}

void WindowUpdatePacer::AddToLastUpdate(Clock::time_point now, std::chrono::milliseconds cost)
{
    lastEnded_ = now;
    lastCost_ += cost;
}

} // namespace vesk::qt
