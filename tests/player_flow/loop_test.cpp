/*
 * Checks how vamps, repeats and fermatas are taken in, looped, ended and left on request. An
 * Advance from a loop's start takes it in; only then can an Arrive at its end jump back or finish
 * it. The outcome is read from the flow's position and jump flags, from the vamp lights and from
 * the displayed status. Reading lights or statuses consumes them, so the order of the reads within
 * a test matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "flow_harness.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/events.h"
#include "vesk_core/notify_names.h"

namespace {

using flow_test::Describe;
using flow_test::FlowFixture;
using flow_test::Status;
using vesk::fixtures::SongBuilder;

// What an arrival at a loop end did: "jump 1000" (target of a loop jump) or "on 5000" (no jump,
// the position stays).
std::string ArriveAt(FlowFixture& f, unsigned tick)
{
    f.Flow().Arrive(tick);
    // Both flags are read before ClearJump wipes them; clearing lets the next arrival be judged on
    // its own.
    const bool jumped = f.Flow().GetJump();
    const bool forLoop = f.Flow().GetJumpForVampRepeatOrCut();
    f.Flow().ClearJump();
    if (!jumped)
        return "on " + std::to_string(f.Flow().GetTickIndex());
    EXPECT_TRUE(forLoop);
    // A loop jump remembers both ends: from 5000 back to 1000, the pre-jump tick is 5000 and the
    // last target is 1000, the new position.
    EXPECT_EQ(f.Flow().GetPreJumpTickIndex(), tick);
    EXPECT_EQ(f.Flow().GetLastJumpTargetTickIndex(), f.Flow().GetTickIndex());
    return "jump " + std::to_string(f.Flow().GetTickIndex());
}

// The status a step from the tick shows there.
Status StatusOfStepAt(FlowFixture& f, unsigned tick)
{
    // The answer of the step is ignored, only its status counts. "none" means nothing was sent,
    // unlike an empty type, which is a status that was sent.
    f.Flow().Advance(tick, tick + 100);
    return f.StatusShownAt(tick).value_or(Status{"none", 0});
}

// Two passes mean one jump: the first arrival goes back to 1000, where the status shows pass 2,
// and the second stays at 5000. A further arrival finds no loop to repeat.
TEST(FlowLoops, RepeatPlaysItsPassesThenGoesOn)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Repeat(1000, 5000, "r", 2)); });
    EXPECT_EQ(Describe(f.Flow().Advance(1000, 1500)), "loop 1000");
    EXPECT_EQ(ArriveAt(f, 5000), "jump 1000");
    EXPECT_EQ(StatusOfStepAt(f, 1000), (Status{"Repeat", 2}));
    EXPECT_EQ(ArriveAt(f, 5000), "on 5000");
    EXPECT_EQ(f.StatusShownAt(5000), (Status{"", 0}));
    EXPECT_EQ(ArriveAt(f, 5000), "on 5000");
}

TEST(FlowLoops, UnlimitedVampLoopsUntilTheUserLeavesIt)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 0)); });
    f.Flow().Advance(1000, 1500);
    // With a pass count of 0 the vamp has no limit: every arrival jumps and the displayed pass
    // keeps rising.
    for (int pass = 2; pass <= 4; ++pass) {
        EXPECT_EQ(ArriveAt(f, 5000), "jump 1000") << pass;
        EXPECT_EQ(StatusOfStepAt(f, 1000), (Status{"Vamp", pass}));
    }
    f.Flow().SetTickIndex(3000);
    // Drops the lights sent while looping, so that the next read holds only what the exit sends.
    f.TakeVampLights();
    f.Flow().FlowControlExit();
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{false});
    EXPECT_EQ(f.StatusShownAt(3000), (Status{"", 0}));
    EXPECT_EQ(ArriveAt(f, 5000), "on 5000");
    // Already shown: the step files it no more.
    EXPECT_EQ(StatusOfStepAt(f, 5000), (Status{"none", 0}));
}

TEST(FlowLoops, LimitedVampEndsAfterItsPasses)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 2)); });
    f.Flow().Advance(1000, 1500);
    EXPECT_EQ(ArriveAt(f, 5000), "jump 1000");
    f.Flow().Advance(1000, 1500);
    // The light must go out with the last arrival itself, without an exit, so earlier lights are
    // discarded first.
    f.TakeVampLights();
    EXPECT_EQ(ArriveAt(f, 5000), "on 5000");
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{false});
    EXPECT_EQ(f.StatusShownAt(5000), (Status{"", 0}));
}

// A fermata uses the same light as a vamp but never jumps back: the first arrival at its end
// finishes it.
TEST(FlowLoops, FermataExpiresAtItsEnd)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Fermata(2000, 3000, "f", 0)); });
    EXPECT_EQ(Describe(f.Flow().Advance(2000, 2500)), "loop 2000");
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{true});
    EXPECT_EQ(f.StatusShownAt(2000), (Status{"Skip", 0}));
    EXPECT_EQ(ArriveAt(f, 3000), "on 3000");
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{false});
    EXPECT_EQ(f.StatusShownAt(3000), (Status{"", 0}));
}

TEST(FlowLoops, LoopsEndingTogetherAreHandledInOneArrival)
{
    // The inner vamp's single pass ends at 5000 with the outer repeat's first.
    FlowFixture f(
        [](SongBuilder& s) { s.Event(CL::Repeat(1000, 5000, "r", 2)).Event(CL::Vamp(3000, 5000, "v", 1)); });
    // Each loop is taken in by a step from its own start. If the arrival stopped after finishing
    // the vamp, it would answer "on 5000" and the repeat would lose its second pass.
    f.Flow().Advance(1000, 1500);
    f.Flow().Advance(3000, 3500);
    EXPECT_EQ(ArriveAt(f, 5000), "jump 1000");
    EXPECT_EQ(StatusOfStepAt(f, 1000), (Status{"Repeat", 2}));
}

TEST(FlowLoops, OnlyTheLastLoopEventOfATickStartsTheStep)
{
    // On the repeat's second pass its inner vamp is taken in again, but the repeat, last in the
    // list, is refused: the vamp is live without a loop start.
    FlowFixture f(
        [](SongBuilder& s) { s.Event(CL::Vamp(1000, 2000, "v", 1)).Event(CL::Repeat(1000, 5000, "r", 2)); });
    EXPECT_EQ(Describe(f.Flow().Advance(1000, 1100)), "loop 1000");
    EXPECT_EQ(ArriveAt(f, 2000), "on 2000");
    EXPECT_EQ(ArriveAt(f, 5000), "jump 1000");
    f.TakeVampLights();
    // The answer "go" alone would suggest that nothing began; the light and the status show that
    // the vamp is running again.
    EXPECT_EQ(Describe(f.Flow().Advance(1000, 1100)), "go 1100");
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{true});
    EXPECT_EQ(f.StatusShownAt(1000), (Status{"Vamp", 1}));
}

// A loop end is handled only if the loop has been taken in and the tick matches exactly: 4999 is
// one short of 5000, so even an unlimited vamp does not jump.
TEST(FlowLoops, ArrivalAwayFromTheFirstLoopEndDoesNothing)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 0)); });
    EXPECT_EQ(ArriveAt(f, 5000), "on 5000"); // not taken in yet
    f.Flow().Advance(1000, 1500);
    EXPECT_EQ(ArriveAt(f, 4999), "on 4999");
}

TEST(FlowLoops, FinishedVampLeftWhileAFermataIsLiveNotifiesWithoutTheStateLock)
{
    // The vamp's single pass ends inside a fermata, so its exit leaves the fermata: the seek to
    // the fermata's end lands in a cut and announces the cut's end. Another thread must be able to
    // take the state lock meanwhile.
    FlowFixture f([](SongBuilder& s) {
        s.Event(CL::Vamp(1000, 5000, "v", 1))
            .Event(CL::Fermata(2000, 6000, "f", 0))
            .Event(CL::Cut(6000, 7000, "c", 0));
    });
    std::vector<bool> lockFree;
    std::vector<std::thread> probes;
    int subscriber = 0;
    notify::callbackDispatcher.AddCallback(&subscriber, notify::names::internal_cut, [&](void*) {
        // Shared with the probe, because after a timed-out wait the probe can still be running
        // when this callback returns.
        auto taken = std::make_shared<std::promise<void>>();
        auto takenFuture = taken->get_future();
        // If the notifying thread held the state lock, the probe would block in GetTickIndex and
        // the wait would end with false. The probe is not joined here: in that case the join would
        // never return, as the lock is released only after the callback.
        probes.emplace_back([&f, taken] {
            f.Flow().GetTickIndex();
            taken->set_value();
        });
        lockFree.push_back(takenFuture.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    });
    f.Flow().Advance(1000, 1500);
    f.Flow().Advance(2000, 2500);
    f.Flow().Arrive(5000);
    // The callback refers to locals of this test, so it must be gone before they are.
    notify::callbackDispatcher.RemoveCallbacksForTarget(&subscriber);
    for (std::thread& probe : probes)
        probe.join();
    EXPECT_EQ(lockFree, std::vector<bool>{true});
    EXPECT_EQ(f.TakeCutNotices(), std::vector<unsigned>{7000});
    f.Flow().CheckForRemainingVampRepeatOrFermata();
    // Only the last light matters here, since the loops sent others when they were taken in.
    EXPECT_EQ(f.TakeVampLights().back(), false);
}

// What one exit does to a caesura and a vamp that ends at 2000. A caesura at 1800 comes before
// that end, so the exit drops it and the vamp loops on; one at 2200 comes after it, so the vamp is
// left and the caesura stays queued.
struct ExitCase {
    unsigned caesura;
    bool vampLoopsOn;
    bool caesuraStaysQueued;
};

TEST(FlowExit, CaesuraBeforeTheVampsEndIsDroppedOtherwiseTheVampIsLeft)
{
    // Caesuras at 1800 and 2200 both count down from the beat at 960; the vamp ends at 2000.
    const ExitCase cases[] = {{1800, true, false}, {2200, false, true}};
    for (const ExitCase& c : cases) {
        FlowFixture f([&c](SongBuilder& s) {
            s.Event(CL::Vamp(1000, 2000, "v", 0)).Event(CL::Caesura(c.caesura, "z"));
        });
        // Queues the caesura before the vamp is taken in, so that the exit finds both.
        f.Flow().Advance(960, 1000);
        EXPECT_EQ(f.Flow().GetFirstCaesuraStackTickIndex(), c.caesura);
        f.Flow().Advance(1000, 1500);
        f.Flow().FlowControlExit();
        if (c.caesuraStaysQueued)
            EXPECT_EQ(f.Flow().GetFirstCaesuraStackTickIndex(), c.caesura);
        else
            EXPECT_THROW(f.Flow().GetFirstCaesuraStackTickIndex(), std::logic_error);
        // The arrival tells whether the vamp survived the exit: it jumps to 1000 if so and stays
        // at 2000 otherwise.
        EXPECT_EQ(ArriveAt(f, 2000), c.vampLoopsOn ? "jump 1000" : "on 2000") << c.caesura;
    }
}

TEST(FlowExit, LeavingAFermataSeeksToItsEndAndCancelsThePendingCaesura)
{
    // The caesura at 2400 counts down from 960 and becomes pending inside the fermata.
    FlowFixture f(
        [](SongBuilder& s) { s.Event(CL::Fermata(2000, 3000, "f", 0)).Event(CL::Caesura(2400, "z")); });
    f.Flow().Advance(960, 1000);
    EXPECT_EQ(Describe(f.Flow().Advance(2000, 2400)), "loop 2000");
    // The step before answered with the loop start at 2000, so the same stretch is advanced once
    // more before the one that meets the caesura.
    f.Flow().Advance(2000, 2400);
    EXPECT_EQ(Describe(f.Flow().Advance(2400, 2800)), "caesura");
    EXPECT_TRUE(f.Flow().HasPendingCaesura());
    f.TakeVampLights();

    f.Flow().FlowControlExit();
    EXPECT_FALSE(f.Flow().HasPendingCaesura());
    // The flag outlives the exit and stays set until it is cleared explicitly, as below.
    EXPECT_TRUE(f.Flow().GetFermataCanceledCaesura());
    EXPECT_EQ(f.Flow().GetTickIndex(), 3000u);
    EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), 3000u);
    EXPECT_EQ(f.ShownTick(), 3000u);
    // The same two lights that a seek out of a live fermata sends.
    EXPECT_EQ(f.TakeVampLights(), (std::vector<bool>{false, false}));
    EXPECT_EQ(f.StatusShownAt(3000), (Status{"", 0}));
    f.Flow().ClearFermataCanceledCaesura();
    EXPECT_FALSE(f.Flow().GetFermataCanceledCaesura());
}

// Without a live loop the exit still sends light off and an empty status at the current tick, but
// it neither moves the position nor records a jump.
TEST(FlowExit, WithNothingToLeaveOnlyReports)
{
    FlowFixture f([](SongBuilder&) {});
    f.Flow().SetTickIndex(700);
    f.Flow().FlowControlExit();
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{false});
    EXPECT_EQ(f.StatusShownAt(700), (Status{"", 0}));
    EXPECT_FALSE(f.Flow().GetJump());
}

} // namespace
