/*
 * Checks how long WindowUpdatePacer holds back the next window update. For each row a fresh pacer
 * is told when an update ended and what it cost, then of any work added later, and is asked for
 * the wait at a given moment. Times are passed in, so nothing sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "main_window/window_update_pacer.h"

using std::chrono::milliseconds;
using vesk::qt::WindowUpdatePacer;

TEST(WindowUpdatePacerTest, TheNextUpdateWaitsAFrameOrAsLongAsTheLastCostUpToATenthOfASecond)
{
    const WindowUpdatePacer::Clock::time_point ended{};
    const struct {
        const char* name;
        milliseconds cost;
        milliseconds addedLater;
        milliseconds askedAfter;
        // The cost, kept between 16 and 100 ms, less the time already passed: 40 ms asked after 15
        // leaves 25.
        milliseconds wait;
    } cases[] = {
        {"cheap update, asked at once", milliseconds(2), milliseconds(0), milliseconds(0), milliseconds(16)},
        {"cheap update, asked within the frame", milliseconds(2), milliseconds(0), milliseconds(10),
         milliseconds(6)},
        {"cheap update, asked after the frame", milliseconds(2), milliseconds(0), milliseconds(16),
         milliseconds(0)},
        {"costly update", milliseconds(40), milliseconds(0), milliseconds(15), milliseconds(25)},
        {"very costly update", milliseconds(900), milliseconds(0), milliseconds(0), milliseconds(100)},
        // Added work ends later and counts into the cost: 10 + 30 ms from its end.
        {"update with added work", milliseconds(10), milliseconds(30), milliseconds(5), milliseconds(35)},
    };
    for (const auto& c : cases) {
        WindowUpdatePacer pacer;
        EXPECT_EQ(pacer.WaitAt(ended), milliseconds(0)) << "before any update";
        pacer.Updated(ended, c.cost);
        auto lastEnded = ended;
        if (c.addedLater.count() > 0) {
            // The added work ends 50 ms after the update, and the wait counts from there.
            lastEnded = ended + milliseconds(50);
            pacer.AddToLastUpdate(lastEnded, c.addedLater);
        }
        EXPECT_EQ(pacer.WaitAt(lastEnded + c.askedAfter), c.wait) << c.name;
    }
}
