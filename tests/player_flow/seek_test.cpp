/*
 * Checks where seeks put the flow and the display, and which loops and caesuras are live
 * afterwards. Seek returns true for a target inside a cut: it announces the cut's end and leaves
 * the move to the player. Otherwise it moves flow and display itself and records a jump. Marker
 * seeks start from the displayed tick, not from the flow's, so those tests set it with ShowTick
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_harness.h"
#include "vesk_core/events.h"

namespace {

using flow_test::FlowFixture;
using flow_test::Status;
using vesk::fixtures::SongBuilder;

TEST(FlowSeek, IntoACutLeavesTheJumpToThePlayer)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Cut(2000, 3000, "c", 0)); });
    // A displayed tick other than 0 makes it visible that the seek leaves the display alone.
    f.ShowTick(500);
    EXPECT_TRUE(f.Flow().Seek(2500));
    EXPECT_EQ(f.TakeCutNotices(), std::vector<unsigned>{3000});
    EXPECT_EQ(f.PlayerDouble().Calls().Take(), std::vector<std::string>{"JumpToTickIndex 3000"});
    // The requested tick is kept, not the cut's end. The flow remains at 0 because the player
    // double only records the jump.
    EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), 2500u);
    EXPECT_EQ(f.ShownTick(), 500u);
    EXPECT_EQ(f.Flow().GetTickIndex(), 0u);
    EXPECT_FALSE(f.Flow().GetJump());

    // The end of a cut lies outside it, so a seek to 3000 is an ordinary one.
    EXPECT_FALSE(f.Flow().Seek(3000));
    EXPECT_TRUE(f.TakeCutNotices().empty());
}

TEST(FlowSeek, MovesTheFlowAndTheDisplayAndRecordsAJump)
{
    FlowFixture f([](SongBuilder& s) { s.Start(1000); });
    // Targets before the song's start at 1000 are raised to it: 200 and 0 both reach 1000.
    const std::vector<std::pair<unsigned, unsigned>> cases = {{5000, 5000}, {200, 1000}, {0, 1000}};
    for (const auto& [target, reached] : cases) {
        EXPECT_FALSE(f.Flow().Seek(target));
        EXPECT_EQ(f.Flow().GetTickIndex(), reached) << target;
        EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), reached) << target;
        EXPECT_EQ(f.ShownTick(), reached) << target;
        EXPECT_TRUE(f.Flow().GetJump()) << target;
        // Tells a requested seek from a jump made by a loop or a cut.
        EXPECT_FALSE(f.Flow().GetJumpForVampRepeatOrCut()) << target;
        f.Flow().ClearJump();
    }
}

TEST(FlowSeek, FullResetIntoACutAtTheStart)
{
    FlowFixture f([](SongBuilder& s) { s.Start(1000).Event(CL::Cut(500, 2000, "c", 0)); });
    f.ClearReports();
    // The start at 1000 lies inside the cut from 500 to 2000, so the reset returns true like a
    // seek there. Unlike that seek, it does move the display to the start.
    EXPECT_TRUE(f.Flow().FullReset());
    EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), 1000u);
    EXPECT_EQ(f.TakeCutNotices(), std::vector<unsigned>{2000});
    EXPECT_EQ(f.ShownTick(), 1000u);
}

TEST(FlowSeek, IntoAVampTakesItIn)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 0)); });
    // The vamp is taken in although its start was never played; its end then jumps to 1000, before
    // the target of the seek.
    f.Flow().Seek(2000);
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{true});
    EXPECT_EQ(f.StatusShownAt(2000), (Status{"Vamp", 1}));
    f.Flow().ClearJump();
    f.Flow().Arrive(5000);
    EXPECT_EQ(f.Flow().GetTickIndex(), 1000u);

    f.Flow().Seek(6000);
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{false});
    // The seek to 6000 dropped the vamp, so its end no longer jumps.
    f.Flow().Arrive(5000);
    EXPECT_EQ(f.Flow().GetTickIndex(), 5000u);
}

TEST(FlowSeek, DropsCanceledLoopsAndThoseNotHoldingTheTarget)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 0)); });
    f.Flow().Advance(1000, 1500);
    f.Flow().FlowControlExit();
    f.Flow().Seek(2000); // the canceled vamp goes, and the seek takes it in afresh
    f.TakeVampLights();
    // The check reports the light anew, and on means that a vamp is live again.
    f.Flow().CheckForRemainingVampRepeatOrFermata();
    EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{true});
}

TEST(FlowSeek, WhileAFermataIsLiveItExpiresFirst)
{
    // Both cases begin with the light off from the expiry; the second light tells whether the
    // fermata is live at the target.
    const std::vector<std::pair<unsigned, std::vector<bool>>> cases = {
        {4000, {false, false}}, // expired, and the target lies outside it
        {2500, {false, true}},  // expired, then taken in again at the target
    };
    for (const auto& [target, lights] : cases) {
        FlowFixture f([](SongBuilder& s) { s.Event(CL::Fermata(2000, 3000, "f", 0)); });
        f.Flow().Advance(2000, 2100);
        f.TakeVampLights();
        f.Flow().Seek(target);
        EXPECT_EQ(f.TakeVampLights(), lights) << target;
    }
}

TEST(FlowSeek, IntoACaesurasCountdownQueuesItAndOntoItMakesItPending)
{
    // Beats every 960: the caesura at 9600 counts down from 5760.
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Caesura(9600, "z")); });
    f.Flow().Seek(7000);
    EXPECT_EQ(f.Flow().GetFirstCaesuraStackTickIndex(), 9600u);
    // 7000 lies between two beats, so there is no count, though the caesura is queued. 7680 is a
    // beat, two before 9600, and gives 2.
    EXPECT_EQ(f.Flow().GetCaesuraCountdown(), -1);
    EXPECT_FALSE(f.Flow().HasPendingCaesura());
    f.Flow().Seek(7680);
    EXPECT_EQ(f.Flow().GetCaesuraCountdown(), 2);

    f.Flow().Seek(9600);
    EXPECT_TRUE(f.Flow().HasPendingCaesura());
    EXPECT_EQ(f.Flow().GetCaesuraTickIndex(), 9600u);
    // Becoming pending does not take the caesura out of the queue, so its countdown can still be
    // read, as 0.
    EXPECT_EQ(f.Flow().GetFirstCaesuraStackTickIndex(), 9600u);
    EXPECT_EQ(f.Flow().GetCaesuraCountdown(), 0);

    // 2000 lies before the countdown begins, so the queue is emptied, and both lookups throw on an
    // empty queue.
    f.Flow().Seek(2000);
    EXPECT_FALSE(f.Flow().HasPendingCaesura());
    EXPECT_THROW(f.Flow().GetFirstCaesuraStackTickIndex(), std::logic_error);
    EXPECT_THROW(f.Flow().GetCaesuraCountdown(), std::logic_error);
}

TEST(FlowSeek, SkipAheadMovesWithoutAJumpAndDropsCaesurasOutOfRange)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Caesura(9600, "z")); });
    f.Flow().Seek(7000);
    // The seek recorded a jump; without clearing it, the check below could not show that skipping
    // records none.
    f.Flow().ClearJump();
    // 8000 is still within the countdown from 5760 to 9600, so the caesura stays queued; 12000 is
    // past it.
    f.Flow().DoSkipAhead(8000);
    EXPECT_EQ(f.Flow().GetFirstCaesuraStackTickIndex(), 9600u);
    f.Flow().DoSkipAhead(12000);
    EXPECT_EQ(f.Flow().GetTickIndex(), 12000u);
    EXPECT_FALSE(f.Flow().GetJump());
    EXPECT_THROW(f.Flow().GetFirstCaesuraStackTickIndex(), std::logic_error);
}

TEST(FlowSeek, RecoverySeekPassesEveryCutAtTheTarget)
{
    FlowFixture f(
        [](SongBuilder& s) { s.Event(CL::Cut(2000, 3000, "c1", 0)).Event(CL::Cut(3000, 3500, "c2", 0)); });
    // 2500 lies in the first cut, whose end at 3000 is the start of the second, so the seek goes
    // on to 3500. It makes the move itself, returns the tick reached and sends no cut notice.
    EXPECT_EQ(f.Flow().RecoverySeek(2500), 3500u);
    EXPECT_EQ(f.Flow().GetTickIndex(), 3500u);
    EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), 3500u);
    EXPECT_EQ(f.ShownTick(), 3500u);
    EXPECT_TRUE(f.Flow().GetJump());
    EXPECT_TRUE(f.TakeCutNotices().empty());
    EXPECT_EQ(f.Flow().RecoverySeek(100), 100u);
}

struct MarkerCase {
    std::vector<unsigned> markers;
    unsigned shown;
    unsigned left;
};

TEST(FlowSeek, SeekLeftStepsToTheMarkerBeforeUnlessItIsTooClose)
{
    // From 5000, the marker at 4500 is only 500 ticks back and is passed over for 1000, while one
    // at 3000 is far enough. A marker on the shown tick itself does not count. With no marker left
    // to use, the target is 0.
    const MarkerCase cases[] = {
        {{1000, 4500}, 5000, 1000}, {{1000, 3000}, 5000, 3000}, {{}, 500, 0}, {{0}, 500, 0},
        {{1000}, 1500, 0},          {{1000, 4500}, 4500, 1000},
    };
    for (const MarkerCase& c : cases) {
        FlowFixture f([&c](SongBuilder& s) {
            for (unsigned tick : c.markers)
                s.Event(CL::Marker(tick, "M" + std::to_string(tick), "m" + std::to_string(tick)));
        });
        f.ShowTick(c.shown);
        EXPECT_EQ(f.Flow().GetSeekLeft(), c.left) << c.shown;
        f.Flow().SeekLeft();
        EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), c.left) << c.shown;
    }
}

TEST(FlowSeek, SeekRightGoesToTheNextMarkerOrNowhere)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Marker(4500, "Verse", "m1")); });
    f.ShowTick(1000);
    f.Flow().SeekRight();
    EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), 4500u);
    f.ShowTick(4500);
    f.Flow().ClearJump();
    // The marker at the shown tick is not a next one, so nothing is sought: the last seek tick
    // stays and no jump is recorded.
    f.Flow().SeekRight();
    EXPECT_EQ(f.Flow().GetLastSeekTickIndex(), 4500u);
    EXPECT_FALSE(f.Flow().GetJump());
}

TEST(FlowSeek, TicksToSeconds)
{
    FlowFixture f([](SongBuilder&) {});
    // At 120 beats a minute a beat of 960 ticks lasts half a second.
    EXPECT_DOUBLE_EQ(f.Flow().ConvertTickIndexToSeconds(960), 0.5);
    // The second value is the end of the song, whatever tick is asked for: 48 beats at half a
    // second each make 24.
    const auto [at, end] = f.Flow().GetTimeCodeSecondsPair(1920);
    EXPECT_DOUBLE_EQ(at, 1.0);
    EXPECT_DOUBLE_EQ(end, 24.0); // twelve bars of four beats
}

} // namespace
