#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_harness.h"
#include "vesk_core/events.h"

namespace {

using flow_test::Describe;
using flow_test::FlowFixture;
using flow_test::Status;
using vesk::fixtures::SongBuilder;

// Beats every 960: the caesura at 9600 counts down over [5760, 9600).
class FlowCaesura : public testing::Test {
protected:
    // Plays up to the caesura: its countdown begins at 5760, the stretch stops at it.
    void PlayUpToTheCaesura()
    {
        ASSERT_EQ(Describe(f_.Flow().Advance(5760, 6000)), "go 6000");
        ASSERT_EQ(Describe(f_.Flow().Advance(6000, 9700)), "stop 9600");
    }

    FlowFixture f_{[](SongBuilder& s) { s.Event(CL::Caesura(9600, "z")); }};
};

TEST_F(FlowCaesura, CountsDownThenBecomesPendingOnce)
{
    PlayUpToTheCaesura();
    EXPECT_EQ(f_.Flow().GetCaesuraCountdown(), -1); // position 6000 is not a countdown beat
    f_.Flow().SetTickIndex(8640);
    EXPECT_EQ(f_.Flow().GetCaesuraCountdown(), 1);
    EXPECT_NE(f_.StatusShownAt(8640).value_or(Status{}).type, "Caesura");

    EXPECT_EQ(Describe(f_.Flow().Advance(9600, 10000)), "caesura");
    EXPECT_TRUE(f_.Flow().HasPendingCaesura());
    EXPECT_EQ(f_.Flow().GetCaesuraTickIndex(), 9600u);
    EXPECT_EQ(f_.StatusShownAt(9600), (Status{"Caesura", 0}));

    // A second step from the same tick changes nothing and files nothing new.
    EXPECT_EQ(Describe(f_.Flow().Advance(9600, 10000)), "go 10000");
    EXPECT_TRUE(f_.Flow().HasPendingCaesura());
    f_.Flow().Seek(0);
    f_.ClearReports();
    f_.Flow().SetTickIndex(9600);
    f_.Flow().CheckForRemainingVampRepeatOrFermata();
    EXPECT_EQ(f_.StatusShownAt(9600), (Status{"", 0}));
}

TEST_F(FlowCaesura, StopOnItFilesTheCaesuraAgainAndLeavesTheQueue)
{
    PlayUpToTheCaesura();
    f_.Flow().Advance(9600, 10000);
    f_.ClearReports();

    f_.Flow().OnCaesuraStop();
    EXPECT_FALSE(f_.Flow().HasPendingCaesura());
    EXPECT_EQ(f_.Flow().GetTickIndex(), 9600u);
    EXPECT_EQ(f_.ShownTick(), 9600u);
    EXPECT_THROW(f_.Flow().GetFirstCaesuraStackTickIndex(), std::logic_error);
    EXPECT_EQ(f_.StatusShownAt(9600), (Status{"Caesura", 0}));

    // Every check while the position stays there files it again; steps on do not make it
    // pending again.
    f_.Flow().CheckForRemainingVampRepeatOrFermata();
    EXPECT_EQ(f_.StatusShownAt(9600), (Status{"Caesura", 0}));
    EXPECT_EQ(Describe(f_.Flow().Advance(9600, 10000)), "go 10000");
    EXPECT_FALSE(f_.Flow().HasPendingCaesura());
    EXPECT_EQ(Describe(f_.Flow().Advance(10000, 10500)), "go 10500");
    EXPECT_EQ(f_.StatusShownAt(10000), (Status{"", 0}));
}

TEST_F(FlowCaesura, PassedWithoutStoppingItLeavesTheQueue)
{
    f_.Flow().Advance(5760, 6000);
    EXPECT_EQ(Describe(f_.Flow().Advance(9700, 10000)), "go 10000");
    EXPECT_FALSE(f_.Flow().HasPendingCaesura());
    EXPECT_THROW(f_.Flow().GetFirstCaesuraStackTickIndex(), std::logic_error);
}

TEST_F(FlowCaesura, ResetsClearItsState)
{
    PlayUpToTheCaesura();
    f_.Flow().Advance(9600, 10000);

    // The control-variable reset empties the queue but leaves the caesura pending.
    f_.Flow().ResetControlVariables();
    EXPECT_TRUE(f_.Flow().HasPendingCaesura());
    EXPECT_THROW(f_.Flow().GetFirstCaesuraStackTickIndex(), std::logic_error);

    f_.Flow().ResetCaesuraState(9600);
    EXPECT_FALSE(f_.Flow().HasPendingCaesura());
}

TEST_F(FlowCaesura, LookupsOfTheSongsCaesuras)
{
    EXPECT_TRUE(f_.Flow().HasCaesuraAtTickIndex(9600));
    EXPECT_FALSE(f_.Flow().HasCaesuraAtTickIndex(9601));
    f_.Flow().SetTickIndex(9600);
    EXPECT_THROW(f_.Flow().GetCaesuraCountdown(), std::logic_error);
}

} // namespace
