/*
 * Delegates to std::this_thread::sleep_for, skipping the call when the wait is zero.
 */
#include "kit/sleep.h"

#include <chrono>
#include <thread>

namespace kit {

void Sleep(unsigned milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace kit
