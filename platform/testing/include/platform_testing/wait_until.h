#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace vesk::fixtures {

// Polls the condition every few milliseconds until it holds or the timeout has passed; returns
// whether it held. For conditions that no signal or condition variable announces.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace vesk::fixtures
