/*
 * Drives the Interface façade over a recording player double and checks what comes out on three
 * sides: the calls that reach the player's log, the playback reports that reach a
 * CapturingObserver, and the state the façade answers afterwards. Most tests take their façade and
 * player from the Transport fixture, which GoogleTest builds anew for each test, while table rows
 * inside a test share one player and so clear its log before each row. Reports travel through the
 * GUI dispatcher, which has to be flushed before an observer is read. The caesura test builds its
 * own façade because it needs a player whose pending-caesura answer can be switched.
 */
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "gui_update.h"
#include "platform_testing/capturing_observer.h"
#include "player_core_testing/show_folder_fixture.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"

using vesk::fixtures::CapturingObserver;
using vesk::fixtures::FacadeFixture;
using vesk::fixtures::TempFolder;
using vesk::fixtures::TestInterface;
using vesk::fixtures::TestPlayer;
using vesk::fixtures::TwoSongShow;
namespace report = vesk::fixtures;

namespace {

using Calls = std::vector<std::string>;

std::vector<int> PlaybackReports(const CapturingObserver& observer)
{
    // Delivers what is still queued in the dispatcher; without it the observer could be read
    // before the reports of the last call have arrived.
    notify::GuiDispatcherFlushForTesting();
    // Other codes, such as song titles and playhead positions, are dropped because the callers
    // compare whole vectors and those reports would break the match.
    const std::set<int> playbackCodes = {report::PlaybackStarted, report::PlaybackStopped,
                                         report::PlaybackPaused};
    std::vector<int> codes;
    // Arrival order and repeats are kept, so a playback report sent twice makes the comparison
    // fail.
    for (const auto& received : observer.Reports())
        if (playbackCodes.count(received.code) != 0)
            codes.push_back(received.code);
    return codes;
}

// The player's own calls, without those its flow control records.
Calls PlayerCalls(TestPlayer& player)
{
    Calls calls;
    // A search limited to position 0 is a prefix test: "Flow.Seek 0" is dropped, "Seek 960" stays.
    for (const std::string& call : player.Log().Calls())
        if (call.rfind("Flow.", 0) != 0)
            calls.push_back(call);
    return calls;
}

class Transport : public ::testing::Test {
protected:
    // Must stay the first member: the two references below are bound from it during construction,
    // which follows declaration order.
    FacadeFixture fixture_{TwoSongShow()};
    Interface& facade_ = fixture_.Facade();
    TestPlayer& player_ = fixture_.PlayerDouble();
};

// A player whose flow control answers whether a caesura is pending as the test says.
class CaesuraPlayer : public TestPlayer {
public:
    using TestPlayer::TestPlayer;
    // Reads the member on each call, so a test can change the answer between two façade calls
    // without rebuilding the player.
    bool HasPendingCaesura() override { return pending; }
    bool pending = false;
};

// The façade over a CaesuraPlayer.
class CaesuraFacade : public TestInterface {
public:
    // The base part is complete before caesuraPlayer is initialized, which is why GetShowData()
    // can be used here. On destruction the player goes first, before the base it was built from.
    CaesuraFacade(const std::string& showFolder, const std::string& settingsFolder)
        : TestInterface(showFolder, settingsFolder)
        , caesuraPlayer(showFolder, GetShowData(), false)
    {
    }

    CaesuraPlayer caesuraPlayer;

protected:
    // Routes the façade's player calls to caesuraPlayer. A call made while the base constructor
    // runs would not reach this override, since virtual dispatch stops at the class under
    // construction.
    Player& GetPlayer() override { return caesuraPlayer; }
};

} // namespace

TEST_F(Transport, ForwardingOperationsReachThePlayer)
{
    struct Case {
        std::string name;
        std::function<void()> call;
        Calls expected;
    };
    // Recorded seeks do not move the position that measure steps start from. After "Seek 1234" and
    // "Seek 1920" the previous-measure row still finds itself at the start of the song, so it logs
    // nothing instead of a seek back to 0.
    const std::vector<Case> cases = {
        {"FlowControlExit", [&] { facade_.FlowControlExit(); }, {"FlowControlExit"}},
        {"Seek", [&] { facade_.Seek(1234); }, {"Seek 1234"}},
        {"SeekToNextMeasure", [&] { facade_.SeekToNextMeasure(); }, {"Seek 1920"}},
        {"SeekToPreviousMeasure at the start", [&] { facade_.SeekToPreviousMeasure(); }, {}},
        {"CancelFade", [&] { facade_.CancelFade(); }, {}},
    };
    for (const Case& c : cases) {
        player_.Log().Clear();
        c.call();
        // Compares the unfiltered log, so an additional flow control entry would fail the row too.
        EXPECT_EQ(player_.Log().Calls(), c.expected) << c.name;
    }

    // These two settings are checked by reading the player's user controls back, not through the
    // log. 1.25 has an exact binary form, so plain equality holds.
    facade_.SetTempoScale(1.25);
    facade_.SetTransposition(-3);
    EXPECT_EQ(player_.GetUserControls().GetTempoScale(), 1.25);
    EXPECT_EQ(player_.GetUserControls().GetTransposition(), -3);
    EXPECT_EQ(facade_.GetMinStartTickIndex(), player_.GetMinStartTickIndex());
}

TEST_F(Transport, FadesOfABasePlayerRaiseWithoutCallingTheCompletion)
{
    bool called = false;
    // The try block is there for the message: EXPECT_THROW checks just the type. ADD_FAILURE is
    // reached if Fade returns normally.
    try {
        facade_.Fade([&] { called = true; }, 2.0f);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Fade not implemented in this player.");
    }
    EXPECT_THROW(facade_.FadeTo([&] { called = true; }, 2.0f, 0.5f), std::logic_error);
    // A caller that waits for the completion to continue gets the exception instead, and must
    // handle it there.
    EXPECT_FALSE(called);
}

TEST_F(Transport, StateQueriesTellFadedFromPlaying)
{
    // state, GetIsStopped, GetIsPlaying, GetIsPaused, GetIsFaded, IsStopped
    const std::vector<std::tuple<PlayerState, bool, bool, bool, bool, bool>> cases = {
        {PlayerState::Stopped, true, false, false, false, true},
        {PlayerState::Playing, false, true, false, false, false},
        {PlayerState::Paused, false, false, true, false, false},
        {PlayerState::Faded, false, false, false, true, false},
    };
    for (const auto& [state, stopped, playing, paused, faded, isStopped] : cases) {
        player_.SetPlayerState(state);
        const int s = static_cast<int>(state);
        // GetState hands out the enum's integer value, so the order of PlayerState's enumerators
        // is part of what callers of the façade see.
        EXPECT_EQ(facade_.GetState(), s);
        EXPECT_EQ(facade_.GetIsStopped(), stopped) << s;
        EXPECT_EQ(facade_.GetIsPlaying(), playing) << s;
        EXPECT_EQ(facade_.GetIsPaused(), paused) << s;
        EXPECT_EQ(facade_.GetIsFaded(), faded) << s;
        EXPECT_EQ(facade_.IsStopped(), isStopped) << s;
    }
    // The two levels differ on purpose of the query: the player counts Faded as playing, whereas
    // the façade's GetIsPlaying excludes it and GetIsFaded reports it.
    player_.SetPlayerState(PlayerState::Faded);
    EXPECT_TRUE(player_.IsPlaying());
    EXPECT_FALSE(facade_.GetIsPlaying());
}

TEST_F(Transport, PositionAndSongQueriesReadTheUpdaterAndThePlayer)
{
    // The tick comes from the shared GUI updater and not from the player, so the test places the
    // updater.
    GetGuiUpdate().ResetAndSeekToTickIndex(2400);
    EXPECT_EQ(facade_.GetTickIndex(), 2400u);
    EXPECT_EQ(facade_.GetCurrentSongNumber(), "1");
    facade_.LoadSong("2");
    EXPECT_EQ(facade_.GetCurrentSongNumber(), "2");

    // Created after the seek and the song change, so that the counts below concern the single
    // UpdateOnce.
    CapturingObserver observer;
    facade_.UpdateOnce();
    notify::GuiDispatcherFlushForTesting();
    const auto titles = observer.ReportsWithCode(report::SongTitle);
    // Fatal on mismatch, because the next line indexes the first element.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].text, "Finale");
    EXPECT_EQ(observer.ReportsWithCode(report::Playhead).size(), 1u);
}

TEST_F(Transport, LoadingASongStopsAndReportsOnlyWhenPlaying)
{
    const std::vector<std::tuple<PlayerState, std::vector<int>>> cases = {
        {PlayerState::Playing, {report::PlaybackStopped}},
        {PlayerState::Faded, {report::PlaybackStopped}},
        {PlayerState::Paused, {}},
        {PlayerState::Stopped, {}},
    };
    // StopIfPlaying is called in all four states; what depends on the state is the report. A new
    // observer per row keeps the previous row's report out of the comparison.
    for (const auto& [state, reports] : cases) {
        CapturingObserver observer;
        player_.SetPlayerState(state);
        player_.Log().Clear();
        facade_.LoadSong("2");
        EXPECT_EQ(PlayerCalls(player_), (Calls{"StopIfPlaying", "LoadSong 2"})) << static_cast<int>(state);
        EXPECT_EQ(PlaybackReports(observer), reports) << static_cast<int>(state);
    }
}

TEST_F(Transport, LoadSongAtTimePlaysOnOnlyWhenItWasPlaying)
{
    const std::vector<std::tuple<PlayerState, Calls, PlayerState>> cases = {
        {PlayerState::Playing, {"StopIfPlaying", "LoadSong 2", "Seek 960", "Play"}, PlayerState::Playing},
        {PlayerState::Faded, {"StopIfPlaying", "LoadSong 2", "Seek 960", "Play"}, PlayerState::Playing},
        {PlayerState::Paused, {"StopIfPlaying", "LoadSong 2", "Seek 960"}, PlayerState::Paused},
        {PlayerState::Stopped, {"StopIfPlaying", "LoadSong 2", "Seek 960"}, PlayerState::Stopped},
    };
    // Play follows the seek when the state before was Playing or Faded, and a faded player ends up
    // Playing, not Faded again. Paused and Stopped survive the song change unchanged.
    for (const auto& [before, calls, after] : cases) {
        player_.SetPlayerState(before);
        player_.Log().Clear();
        facade_.LoadSongAtTime("2", 960);
        EXPECT_EQ(PlayerCalls(player_), calls) << static_cast<int>(before);
        EXPECT_EQ(player_.GetPlayerState(), after) << static_cast<int>(before);
        EXPECT_EQ(facade_.GetCurrentSongNumber(), "2");
    }
}

TEST_F(Transport, SeekToBarMovesOnlyToABarTheSongHas)
{
    // Bars here are 1920 ticks long, so bar "3" starts at 2 * 1920 = 3840. A label the song lacks
    // gives false and leaves the player untouched.
    const std::vector<std::tuple<std::string, bool, Calls>> cases = {
        {"1", true, {"Seek 0"}},
        {"3", true, {"Seek 3840"}},
        {"99", false, {}},
        {"", false, {}},
    };
    for (const auto& [label, found, calls] : cases) {
        player_.Log().Clear();
        EXPECT_EQ(facade_.SeekToBar(label), found) << label;
        EXPECT_EQ(player_.Log().Calls(), calls) << label;
    }
}

TEST(TransportPause, APendingCaesuraIsCancelledUnlessFaded)
{
    // Both folders are declared before the façade so that they outlive it, and the show is written
    // before the façade opens it.
    TempFolder show;
    TempFolder settings;
    TwoSongShow().WriteTo(show.Path());
    CaesuraFacade facade(show.Path(), settings.Path());
    CaesuraPlayer& player = facade.caesuraPlayer;

    // pending caesura, state before, calls, state after
    const std::vector<std::tuple<bool, PlayerState, Calls, PlayerState>> cases = {
        {true, PlayerState::Playing, {}, PlayerState::Playing},
        {true, PlayerState::Paused, {}, PlayerState::Paused},
        {true, PlayerState::Faded, {"Pause true"}, PlayerState::Paused},
        {false, PlayerState::Playing, {"Pause true"}, PlayerState::Paused},
    };
    // With a caesura pending, Pause(true) is used up by cancelling it: no "Pause true" is logged
    // and the state stays. In Faded the pending caesura is passed over and the pause goes through.
    for (const auto& [pending, before, calls, after] : cases) {
        player.pending = pending;
        player.SetPlayerState(before);
        player.Log().Clear();
        facade.Pause(true);
        EXPECT_EQ(player.Log().Calls(), calls) << pending << static_cast<int>(before);
        EXPECT_EQ(player.GetPlayerState(), after) << pending << static_cast<int>(before);
    }
}

TEST_F(Transport, ShutdownHaltsThenStopsTheRestAndMayRunAgain)
{
    // The second run expects the same two calls in the same order, so Shutdown has no early return
    // for a façade already shut down.
    for (int run = 0; run < 2; ++run) {
        player_.Log().Clear();
        facade_.Shutdown();
        EXPECT_EQ(player_.Log().Calls(), (Calls{"HaltPlayback", "Shutdown"})) << run;
    }
    player_.Log().Clear();
    // After Shutdown a play command sent through the callback dispatcher must no longer reach the
    // player.
    notify::callbackDispatcher.Notify(notify::names::midiCommandPlay, nullptr);
    EXPECT_TRUE(player_.Log().Calls().empty());
}

TEST_F(Transport, PrepareForExitReachesThePlayer)
{
    facade_.PrepareForExit();
    // Reopens the process-wide dispatcher after the exit preparation, so that later tests in the
    // same run can still receive reports.
    notify::GuiDispatcherReopenForTesting();
    EXPECT_EQ(player_.Log().Calls(), Calls{"PrepareForExit"});
}
