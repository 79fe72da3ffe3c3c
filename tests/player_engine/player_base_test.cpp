/*
 * Exercises the behaviour that Player gives its subclasses, through a TestPlayer that logs the
 * calls made on it. Input arrives either as direct calls or as notices on the global callback
 * dispatcher, and results are read from the log, from reports caught by an observer, or from the
 * player's state. The playback position comes from the shared GUI updater, so tests place it there
 * before they call a method that depends on it. The last tests run threads against the song
 * number, the song queries and the command notices.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "gui_update.h"
#include "platform_testing/capturing_observer.h"
#include "player_core_testing/show_folder_fixture.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_core/notify_names.h"

using vesk::fixtures::CapturingObserver;
using vesk::fixtures::FacadeFixture;
using vesk::fixtures::TestPlayer;
using vesk::fixtures::TwoSongShow;
namespace report = vesk::fixtures;

namespace {

using Calls = std::vector<std::string>;

// Playback-state reports received so far; the updater's position reports are left out, since
// an unpaused updater sends them on its own pace.
std::vector<int> ReportCodes(const CapturingObserver& observer)
{
    // Queued reports are delivered first, so the caller can compare right after the call under
    // test.
    notify::GuiDispatcherFlushForTesting();
    const std::set<int> playbackCodes = {report::PlaybackStarted, report::PlaybackStopped,
                                         report::PlaybackPaused, report::PlaybackFading, report::NoNextSong};
    std::vector<int> codes;
    for (const auto& received : observer.Reports())
        if (playbackCodes.count(received.code) != 0)
            codes.push_back(received.code);
    return codes;
}

// Positions the updater directly; going through the player's Seek would add an entry to the log
// being checked.
void ShowTick(unsigned tick)
{
    GetGuiUpdate().ResetAndSeekToTickIndex(tick);
}

class PlayerBase : public ::testing::Test {
protected:
    FacadeFixture fixture_{TwoSongShow()};
    TestPlayer& player_ = fixture_.PlayerDouble();
};

} // namespace

TEST_F(PlayerBase, CutNoticeMovesThePlaybackPosition)
{
    // The notice carries a pointer to the tick. A local variable is enough because the handler has
    // run by the time Notify returns, as the log check right after it shows.
    uint32_t cutEnd = 3000;
    notify::callbackDispatcher.Notify(notify::names::internal_cut, &cutEnd);
    EXPECT_EQ(player_.Log().Calls(), Calls{"JumpToTickIndex 3000"});
}

TEST_F(PlayerBase, EndOfSongStopsAndMovesOnOrReportsTheShowsEnd)
{
    for (bool noNextSong : {false, true}) {
        CapturingObserver observer;
        player_.Log().Clear();
        // NextSong is called in both rows. With no song left, a second report follows the stop,
        // and the order of the two is checked.
        player_.SetNoNextSong(noNextSong);
        notify::callbackDispatcher.Notify(notify::names::stopped_at_end_of_song, nullptr);
        EXPECT_EQ(player_.Log().Calls(), Calls{"NextSong"});
        std::vector<int> expected = {report::PlaybackStopped};
        if (noNextSong)
            expected.push_back(report::NoNextSong);
        EXPECT_EQ(ReportCodes(observer), expected) << noNextSong;
    }
}

TEST_F(PlayerBase, SubscriptionsActOnlyWhileTheProductIsComplete)
{
    // Declared outside the inner block so that the show data outlives the player built on it.
    const auto show = TwoSongShow().BuildShowData();
    uint32_t cutEnd = 100;
    {
        // The last argument makes this player incomplete. Both players exist during the block, but
        // the notices must leave this one's log empty.
        TestPlayer incomplete(fixture_.ShowFolder().Path(), *show, false);
        notify::callbackDispatcher.Notify(notify::names::internal_cut, &cutEnd);
        notify::callbackDispatcher.Notify(notify::names::stopped_at_end_of_song, nullptr);
        EXPECT_TRUE(incomplete.Log().Calls().empty());
    }
    // The notices sent inside the block reached this player as well, so its log is cleared before
    // the final check, which runs after the other player's destruction.
    player_.Log().Clear();
    notify::callbackDispatcher.Notify(notify::names::internal_cut, &cutEnd);
    EXPECT_EQ(player_.Log().Calls(), Calls{"JumpToTickIndex 100"});
}

TEST_F(PlayerBase, MovePlayheadOutOfCutSeeksOnlyFromInsideTheCut)
{
    // The cut is the half-open range [1000, 2000): ticks 1000 and 1999 are inside, 999 and 2000
    // are not. The target is the mapped start of the cut, so tick 1500 also goes to 1000 + 1 =
    // 1001 and not to 1501.
    const std::vector<std::pair<unsigned, Calls>> cases = {
        {999, {}}, {1000, {"Seek 1001"}}, {1500, {"Seek 1001"}}, {1999, {"Seek 1001"}}, {2000, {}},
    };
    for (const auto& [tick, expected] : cases) {
        ShowTick(tick);
        player_.Log().Clear();
        player_.MovePlayheadOutOfCut(1000, 2000, [](unsigned t) { return t + 1; });
        EXPECT_EQ(player_.Log().Calls(), expected) << tick;
    }
}

TEST_F(PlayerBase, LoadNewChangeLogStopsReloadsAndReturnsToTheMappedTick)
{
    CapturingObserver observer;
    ShowTick(1200);
    player_.SetPlayerState(PlayerState::Playing);
    player_.LoadNewChangeLog([](unsigned t) { return t + 5; });
    // The mapping is applied to the tick shown before the reload: 1200 + 5 = 1205. The return seek
    // comes last, since the flow control is first set back to 0 and would otherwise undo it.
    EXPECT_EQ(player_.Log().Calls(), (Calls{"StopIfPlaying", "HaltPlayback", "Flow.Seek 0", "Seek 1205"}));
    EXPECT_EQ(ReportCodes(observer), std::vector<int>{report::PlaybackStopped});

    // An empty mapping is not treated as "keep the tick": calling the empty std::function throws.
    EXPECT_THROW(player_.LoadNewChangeLog(Player::TickMapping()), std::bad_function_call);
}

TEST_F(PlayerBase, ContinueLeavesTheFlowEventAndReportsStarted)
{
    CapturingObserver observer;
    player_.Continue();
    EXPECT_EQ(player_.Log().Calls(), Calls{"FlowControlExit"});
    EXPECT_EQ(ReportCodes(observer), std::vector<int>{report::PlaybackStarted});
}

TEST_F(PlayerBase, MeasureStepsSeekToBarStartsAndStopAtTheSongsEnds)
{
    // Bars start at 0, 1920, 3840 and 5760. Going back from 5000, which is 1160 ticks into its
    // bar, lands on that bar's start. Close behind a bar start the step goes one bar further, so
    // that repeated steps do not get stuck on the same bar.
    const std::vector<std::tuple<unsigned, bool, Calls>> cases = {
        {0, true, {"Seek 1920"}},
        {5000, true, {"Seek 5760"}},
        {7000, true, {}}, // no bar after the last one
        {5000, false, {"Seek 3840"}},
        {4000, false, {"Seek 1920"}}, // the bar start 160 ticks behind is passed
        {2000, false, {"Seek 0"}},    // the bar start 80 ticks behind is passed
        {0, false, {}},
    };
    for (const auto& [tick, forward, expected] : cases) {
        ShowTick(tick);
        player_.Log().Clear();
        if (forward)
            player_.SeekToNextMeasure();
        else
            player_.SeekToPreviousMeasure();
        EXPECT_EQ(player_.Log().Calls(), expected) << tick << (forward ? " next" : " previous");
    }
}

TEST_F(PlayerBase, BaseVolumesFadesAndState)
{
    // The qualified name bypasses an override in the double and runs the base version, which
    // refuses and leaves the volume at 1.0.
    EXPECT_FALSE(player_.Player::SetVolume(0.5, vesk_audio::kShowVolume));
    EXPECT_EQ(player_.GetVolume(), 1.0);
    EXPECT_EQ(player_.GetVolume(vesk_audio::kShowVolume), 1.0);
    bool called = false;
    try {
        player_.Fade([&] { called = true; }, 1.0f);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Fade not implemented in this player.");
    }
    EXPECT_THROW(player_.FadeTo([&] { called = true; }, 1.0f, 0.5f), std::logic_error);
    EXPECT_FALSE(called);

    // IsPlaying and IsStopped are not opposites: Paused is neither, and Faded counts as playing.
    const std::vector<std::tuple<PlayerState, bool, bool>> states = {
        {PlayerState::Stopped, false, true},
        {PlayerState::Playing, true, false},
        {PlayerState::Paused, false, false},
        {PlayerState::Faded, true, false},
    };
    for (const auto& [state, playing, stopped] : states) {
        player_.SetPlayerState(state);
        EXPECT_EQ(player_.GetPlayerState(), state);
        EXPECT_EQ(player_.IsPlaying(), playing);
        EXPECT_EQ(player_.IsStopped(), stopped);
    }

    player_.SetOutputDeviceUid("hw:1");
    EXPECT_EQ(player_.GetOutputDeviceUid(), "hw:1");
    // A null pointer is accepted and clears the stored device to an empty string.
    player_.SetOutputDeviceUid(nullptr);
    EXPECT_EQ(player_.GetOutputDeviceUid(), "");
}

TEST_F(PlayerBase, CaesuraNoticeCarriesTheFlowControlsTick)
{
    CapturingObserver observer;
    player_.GUINotifyCaesura();
    notify::GuiDispatcherFlushForTesting();
    // Fatal on mismatch because the next line reads the first report. Its value is 0 since nothing
    // has moved the flow control yet.
    ASSERT_EQ(observer.ReportsWithCode(report::Caesura).size(), 1u);
    EXPECT_EQ(observer.ReportsWithCode(report::Caesura)[0].value, 0);
    EXPECT_FALSE(player_.HasPendingCaesura());
    EXPECT_FALSE(player_.GetJump());
}

TEST_F(PlayerBase, SongNumberReadersNeverSeeAHalfWrittenNumber)
{
    const std::string shortNumber = "1";
    // The two numbers differ in length and content, so a read that overlapped a write would most
    // likely give a string outside the allowed set.
    const std::string longNumber(64, '7');
    const std::set<std::string> allowed = {shortNumber, longNumber};
    ActiveSongNumber& number = player_.GetActiveSongNumberRef();
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::mutex other;

    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            while (!done) {
                // One reader takes the number through the Reader type, together with a second
                // mutex, and the others through plain Get. Reader has to work as a lockable for
                // std::lock, which acquires both without a fixed order, and Get on it comes after
                // the lock.
                if (r == 0) {
                    std::unique_lock<std::mutex> lock(other, std::defer_lock);
                    ActiveSongNumber::Reader reader(number);
                    std::lock(lock, reader);
                    wrong += allowed.count(reader.Get()) == 0;
                } else {
                    wrong += allowed.count(number.Get()) == 0;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i)
        player_.SetActiveSongNumber(i % 2 == 0 ? longNumber : shortNumber);
    // Must be set before the joins, or the readers loop forever.
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
    // The last write has i = 1999, which is odd, so the short number remains.
    EXPECT_EQ(number.Get(), shortNumber);
}

TEST_F(PlayerBase, AttaccaOfTheCurrentSongIsReadFromTheLogAtOnce)
{
    ShowControl& flow = player_.Flow();
    // Neither change is followed by a reload, so each query has to see the new state directly.
    // State 1 makes the song attacca; state 2 ends that and marks it as skipped, leaving song "2"
    // alone.
    flow.SetAttaccaState("1", 1);
    EXPECT_TRUE(player_.CurrentSongIsAttacca());
    flow.SetAttaccaState("1", 2);
    EXPECT_FALSE(player_.CurrentSongIsAttacca());
    EXPECT_FALSE(flow.SongIsNotSkip("1"));
    EXPECT_TRUE(flow.SongIsNotSkip("2"));
}

TEST_F(PlayerBase, LearnedCommandsRunAlongsideQueriesAndSongChanges)
{
    Interface& facade = fixture_.Facade();
    std::atomic<bool> done{false};
    // Sends the four commands in turn until told to stop, while the main thread changes songs and
    // queries them.
    std::thread commands([&] {
        const std::vector<std::string> names = {
            notify::names::midiCommandPlay, notify::names::midiCommandPause, notify::names::midiCommandStop,
            notify::names::midiCommandContinue};
        for (size_t i = 0; !done; ++i)
            notify::callbackDispatcher.Notify(names[i % names.size()], nullptr);
    });
    for (int i = 0; i < 200; ++i) {
        player_.LoadSong(i % 2 == 0 ? "2" : "1");
        // These checks are non-fatal for a reason: a fatal one would leave the function with the
        // thread unjoined, and destroying a joinable std::thread terminates the process.
        EXPECT_NE(facade.GetSongLog(), nullptr);
        EXPECT_FALSE(facade.GetBarsBeats(player_.GetActiveSongNumberRef().Get()).empty());
        // The result is ignored; the call is here to overlap with the commands.
        facade.GetBarBeatByTick(960);
    }
    done = true;
    commands.join();
    // The last pass has i = 199 and loads "1", and none of the commands may change the song.
    EXPECT_EQ(player_.GetActiveSongNumberRef().Get(), "1");
}
