/*
 * Checks how the gate treats a window that asks to close while its request is running. RunRequest
 * acts out one scenario from inside the request and returns what it observed, and the test
 * compares that with a table row. A refused close must lead to one release after the request,
 * unless the window was forgotten meanwhile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "main_window/window_request_gate.h"

using vesk::qt::WindowRequestGate;

namespace {

// What happens to the window while its request runs.
enum class During { Nothing, AsksToClose, AsksToCloseThenIsReleased, AsksToCloseAndTheRequestThrows };

struct Outcome {
    bool busyInside = false;
    bool closeRefusedInside = false;
    bool finished = false;
    bool threw = false;
    // A count rather than a flag, so a second release would be noticed.
    int releases = 0;
};

Outcome RunRequest(During during)
{
    WindowRequestGate gate;
    Outcome outcome;
    const auto request = [&] {
        outcome.busyInside = gate.IsBusy();
        if (during == During::Nothing)
            return;
        // The refusal also leaves a close pending, which Run settles once the request is over.
        outcome.closeRefusedInside = !gate.AskToClose();
        // Forgetting drops the pending close: Run then reports true and releases nothing.
        if (during == During::AsksToCloseThenIsReleased)
            gate.Forget();
        if (during == During::AsksToCloseAndTheRequestThrows)
            throw std::runtime_error("request failed");
    };
    try {
        // When the request throws, this assignment never happens and finished stays false, yet the
        // release is still expected once.
        outcome.finished = gate.Run(request, [&] { ++outcome.releases; });
    } catch (const std::runtime_error&) {
        outcome.threw = true;
    }
    // Checked after the throwing case too: an exception must not leave the gate busy.
    EXPECT_FALSE(gate.IsBusy());
    EXPECT_TRUE(gate.AskToClose()) << "an idle window closes at once";
    return outcome;
}

} // namespace

TEST(WindowRequestGateTest, AClosePutOffDuringARequestReleasesTheWindowOnceItIsOver)
{
    const struct {
        const char* name;
        During during;
        bool finished;
        bool threw;
        int releases;
    } cases[] = {
        {"nothing", During::Nothing, true, false, 0},
        {"asks to close", During::AsksToClose, false, false, 1},
        {"released meanwhile", During::AsksToCloseThenIsReleased, true, false, 0},
        {"request throws", During::AsksToCloseAndTheRequestThrows, false, true, 1},
    };
    for (const auto& c : cases) {
        const Outcome outcome = RunRequest(c.during);
        EXPECT_TRUE(outcome.busyInside) << c.name;
        EXPECT_EQ(outcome.closeRefusedInside, c.during != During::Nothing) << c.name;
        EXPECT_EQ(outcome.finished, c.finished) << c.name;
        EXPECT_EQ(outcome.threw, c.threw) << c.name;
        EXPECT_EQ(outcome.releases, c.releases) << c.name;
    }
}
