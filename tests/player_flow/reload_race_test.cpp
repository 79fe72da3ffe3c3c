#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "flow_harness.h"
#include "vesk_core/events.h"

namespace {

using flow_test::FlowFixture;
using vesk::fixtures::SongBuilder;

// The playback thread advances over a tick where a caesura's countdown and a vamp begin while the
// GUI thread reloads the change log, seeks and leaves the vamp. A reload rebuilds the lists the
// advance walks; none of it may be read after it was freed, and no lock order may invert.
TEST(FlowThreads, ReloadsSeeksAndExitsDuringAdvances)
{
    FlowFixture f([](SongBuilder& s) {
        s.Event(CL::Caesura(9600, "z"))
            .Event(CL::Vamp(5760, 12000, "v", 0))
            .Event(CL::Cut(14000, 15000, "c", 0))
            .Event(CL::Osc(5760, "q", CL::OscProperties("/go", "")));
    });
    constexpr int kRounds = 400;
    std::atomic<bool> playing{true};

    std::thread playback([&] {
        for (int i = 0; i < kRounds; ++i) {
            f.Flow().Advance(5760, 6000);
            f.Flow().TriggerOsc_(5760, 6000, 0);
            f.Flow().Advance(9600, 10000);
            f.Flow().Arrive(12000);
            f.Flow().ClearJump();
            f.Flow().ConvertTickIndexToSeconds(9600);
        }
        playing = false;
    });
    int reloads = 0;
    while (playing || reloads < kRounds) {
        f.Flow().NotifyNewChangeLog();
        f.Flow().Seek(7000 + 100 * (reloads % 3));
        f.Flow().FlowControlExit();
        f.Flow().Seek(14500);
        ++reloads;
    }
    playback.join();

    // Still consistent: a fresh reset plays the vamp again.
    f.Flow().FullReset();
    f.Flow().Advance(5760, 6000);
    f.Flow().Arrive(12000);
    EXPECT_EQ(f.Flow().GetTickIndex(), 5760u);
}

} // namespace
