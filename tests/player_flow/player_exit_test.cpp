/*
 * Asks the player to exit while an unlimited vamp is live and checks, by player state, whether the
 * vamp is left or playback merely starts. The player double records Play and CancelFade, and its
 * Play also sets the state to Playing. An arrival at the vamp's end then settles the matter: the
 * position stays at 5000 if the vamp was left and returns to 1000 if not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_harness.h"
#include "player_state.h"
#include "vesk_core/events.h"

namespace {

using flow_test::FlowFixture;
using vesk::fixtures::SongBuilder;
using Calls = std::vector<std::string>;

struct ExitByState {
    PlayerState state;
    Calls calls;
    PlayerState after;
    bool vampLeft;
};

TEST(PlayerFlowExit, ActsByThePlayersState)
{
    // A faded player first cancels the fade, then plays and leaves the vamp too. From stopped or
    // paused, the exit only starts playback and the vamp stays live.
    const ExitByState cases[] = {
        {PlayerState::Playing, {}, PlayerState::Playing, true},
        {PlayerState::Faded, {"CancelFade true", "Play"}, PlayerState::Playing, true},
        {PlayerState::Stopped, {"Play"}, PlayerState::Playing, false},
        {PlayerState::Paused, {"Play"}, PlayerState::Playing, false},
    };
    for (const ExitByState& c : cases) {
        FlowFixture f([](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 0)); });
        f.Flow().Advance(1000, 1500);
        // Removes the light sent when the vamp was taken in, so that only the exit's is compared.
        f.ClearReports();
        f.PlayerDouble().SetPlayerState(c.state);

        f.PlayerDouble().FlowControlExit();
        EXPECT_EQ(f.PlayerDouble().Calls().Take(), c.calls) << static_cast<int>(c.state);
        EXPECT_EQ(f.PlayerDouble().GetPlayerState(), c.after) << static_cast<int>(c.state);
        // The flow reports in every case; only a leaving exit turns the light off.
        EXPECT_EQ(f.TakeVampLights(), std::vector<bool>{!c.vampLeft}) << static_cast<int>(c.state);
        f.Flow().Arrive(5000);
        EXPECT_EQ(f.Flow().GetTickIndex(), c.vampLeft ? 5000u : 1000u) << static_cast<int>(c.state);
    }
}

TEST(PlayerFlowExit, ContinueLeavesTheVamp)
{
    FlowFixture f([](SongBuilder& s) { s.Event(CL::Vamp(1000, 5000, "v", 0)); });
    f.Flow().Advance(1000, 1500);
    f.PlayerDouble().SetPlayerState(PlayerState::Playing);
    // While playing, Continue has the same effect on the vamp as an exit.
    f.PlayerDouble().Continue();
    f.Flow().Arrive(5000);
    EXPECT_EQ(f.Flow().GetTickIndex(), 5000u);
}

} // namespace
