// The demo show's flow-control edits played through the product interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "demo_show_session.h"

namespace scenarios {
namespace {

using vesk::fixtures::Report;
using vesk::fixtures::ReportCode;

std::vector<int> Bars(int first, int last)
{
    std::vector<int> bars(static_cast<size_t>(last - first + 1));
    std::iota(bars.begin(), bars.end(), first);
    return bars;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class FlowControlScenarios : public ::testing::Test {
protected:
    bool SongIs(const std::string& song) { return session.Facade().GetCurrentSongNumber() == song; }
    size_t Count(int code) { return session.Observer().ReportsWithCode(code).size(); }
    // The vamp light's reports, each change once (the flow control repeats them every stretch).
    std::vector<int> VampLight()
    {
        std::vector<int> changes;
        for (const Report& report : session.Observer().Reports()) {
            const bool light = report.code == ReportCode::VampOn || report.code == ReportCode::VampOff;
            if (light && (changes.empty() || changes.back() != report.code))
                changes.push_back(report.code);
        }
        return changes;
    }

    DemoShowSession session;
};

// The finale's cut takes out bars 5 and 6; its fermata over bar 15 plays on and expires.
TEST_F(FlowControlScenarios, FinaleSkipsItsCutAndPlaysThroughItsFermata)
{
    session.Cue("4", 1);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntil([&] { return session.Facade().GetIsStopped(); }));

    EXPECT_EQ(session.TakeBarsPlayed("4"), Join({Bars(1, 4), Bars(7, 16)}));
    // The fermata lights the vamp light while it lasts and puts it out when it expires.
    EXPECT_EQ(VampLight(), (std::vector<int>{ReportCode::VampOff, ReportCode::VampOn, ReportCode::VampOff}));
    EXPECT_TRUE(SoundingNotes(session.Sink().Messages()).empty());
    // The last song of the show: nothing follows.
    EXPECT_EQ(Count(ReportCode::NoNextSong), 1u);
    EXPECT_TRUE(SongIs("4"));
}

TEST_F(FlowControlScenarios, LeavingTheFermataEarlyGoesOnAtItsEnd)
{
    session.Cue("4", 14);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("4", 15) + 2 * DemoShowSession::kStep));
    session.Facade().FlowControlExit();
    session.Steps(1);

    const std::vector<uint32_t> ticks = session.TakeNoteTicks();
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[ticks.size() - 2], session.BarTick("4", 15) + DemoShowSession::kStep);
    EXPECT_EQ(ticks.back(), session.BarTick("4", 16));
    EXPECT_TRUE(session.Facade().GetIsPlaying());
}

// The overture's vamp over bars 13 and 14 has two passes and then runs on, straight into the
// waltz (attacca).
TEST_F(FlowControlScenarios, OvertureVampPlaysTwiceThenRunsOnIntoTheWaltz)
{
    session.Cue("1", 11);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntil([&] { return SongIs("2"); }));
    EXPECT_EQ(session.TakeBarsPlayed("1"), Join({Bars(11, 14), Bars(13, 16)}));
    EXPECT_EQ(VampLight(), (std::vector<int>{ReportCode::VampOff, ReportCode::VampOn, ReportCode::VampOff}));

    session.Steps(static_cast<int>(session.BarTick("2", 2) / DemoShowSession::kStep));
    EXPECT_EQ(session.TakeBarsPlayed("2"), Bars(1, 1));
    EXPECT_TRUE(session.Facade().GetIsPlaying());
    EXPECT_EQ(Count(ReportCode::PlaybackStopped), 0u);
    EXPECT_EQ(Count(ReportCode::SongLoaded), 1u);
}

TEST_F(FlowControlScenarios, FlowControlExitLeavesTheVampAfterItsPass)
{
    session.Cue("1", 12);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("1", 14)));
    session.Facade().FlowControlExit();
    ASSERT_TRUE(session.StepUntil([&] { return SongIs("2"); }));

    EXPECT_EQ(session.TakeBarsPlayed("1"), Bars(12, 16));
    EXPECT_EQ(VampLight(), (std::vector<int>{ReportCode::VampOff, ReportCode::VampOn, ReportCode::VampOff}));
}

// A seek into the vamp's second bar makes that the first pass: one more follows.
TEST_F(FlowControlScenarios, SeekIntoTheVampCountsAsItsFirstPass)
{
    session.Cue("1", 11);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntilPosition(session.BarTick("1", 12)));
    session.Facade().Seek(session.BarTick("1", 14));
    ASSERT_TRUE(session.StepUntil([&] { return SongIs("2"); }));

    EXPECT_EQ(session.TakeBarsPlayed("1"), Join({Bars(11, 11), Bars(14, 14), Bars(13, 16)}));
}

// The end of the overture is the start of the waltz: the waltz's first downbeat is due one bar
// after the overture's last one, with nothing stopped in between.
TEST_F(FlowControlScenarios, AttaccaRunsOnWithoutAGap)
{
    session.Cue("1", 15);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntil([&] { return SongIs("2"); }));
    session.Steps(1);

    std::vector<NoteOn> downbeats;
    for (const NoteOn& note : session.Sink().TakeNoteOns()) {
        if (note.channel == DemoShowSession::kBassChannel &&
            (note.tick == session.BarTick("1", 15) || note.tick == session.BarTick("1", 16) ||
             note.tick == session.BarTick("2", 1)))
            downbeats.push_back(note);
    }
    ASSERT_EQ(downbeats.size(), 3u);
    const auto bar = downbeats[1].deadline - downbeats[0].deadline;
    EXPECT_EQ(downbeats[2].deadline - downbeats[1].deadline, bar);
    EXPECT_EQ(Count(ReportCode::PlaybackStopped), 0u);
}

// The waltz repeats bars 5-8, holds at its caesura on bar 13 until continued, and at its end the
// show goes on with the finale: the storm is skipped.
TEST_F(FlowControlScenarios, WaltzRepeatsHoldsAtItsCaesuraAndContinues)
{
    session.Cue("2", 1);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntil([&] { return !session.Facade().GetIsPlaying(); }));

    const uint32_t caesura = session.BarTick("2", 13);
    EXPECT_EQ(session.TakeBarsPlayed("2"), Join({Bars(1, 8), Bars(5, 12)}));
    EXPECT_EQ(session.Player().GetPosition(), caesura);
    EXPECT_TRUE(session.Facade().GetIsPaused());
    EXPECT_TRUE(SoundingNotes(session.Sink().Messages()).empty());
    const auto held = session.Observer().ReportsWithCode(ReportCode::Caesura);
    ASSERT_FALSE(held.empty());
    for (const Report& report : held)
        EXPECT_EQ(report.value, static_cast<int>(caesura));
    session.Facade().UpdateOnce();
    const auto statuses = session.Observer().ReportsWithCode(ReportCode::StatusFlowControl);
    EXPECT_NE(
        std::find(statuses.begin(), statuses.end(), Report{ReportCode::StatusFlowControl, 0, "Caesura"}),
        statuses.end());

    // Held: the playhead stays on the caesura.
    session.Steps(4);
    EXPECT_TRUE(session.TakeBarsPlayed("2").empty());
    EXPECT_EQ(session.Player().GetPosition(), caesura);

    session.Facade().Continue();
    EXPECT_TRUE(session.Facade().GetIsPlaying());
    ASSERT_TRUE(session.StepUntil([&] { return SongIs("4"); }));
    EXPECT_EQ(session.TakeBarsPlayed("2"), Bars(13, 16));
    EXPECT_TRUE(session.Facade().GetIsStopped());
    EXPECT_EQ(Count(ReportCode::PlaybackStopped), 1u);
    EXPECT_EQ(Count(ReportCode::NoNextSong), 0u);
}

// Playback holds at the caesura whether it counts in from before, starts inside the count-in or
// starts on the caesura itself; after it, it plays on.
TEST_F(FlowControlScenarios, CaesuraHoldsFromAnyStartUpToIt)
{
    const uint32_t caesura = session.BarTick("2", 13);
    const struct {
        int bar;
        bool holds;
    } cases[] = {{11, true}, {12, true}, {13, true}, {14, false}};
    for (const auto& c : cases) {
        session.Cue("2", c.bar);
        session.Facade().Play();
        ASSERT_TRUE(session.StepUntil([&] { return !session.Facade().GetIsPlaying(); })) << "bar " << c.bar;
        EXPECT_EQ(SongIs("2"), c.holds) << "bar " << c.bar;
        EXPECT_EQ(!session.Observer().ReportsWithCode(ReportCode::Caesura).empty(), c.holds)
            << "bar " << c.bar;
        if (c.holds) {
            EXPECT_TRUE(session.Facade().GetIsPaused()) << "bar " << c.bar;
            EXPECT_EQ(session.Player().GetPosition(), caesura) << "bar " << c.bar;
        }
        session.Facade().Stop();
    }
}

TEST_F(FlowControlScenarios, SongStepsPassOverTheSkippedStorm)
{
    struct Case {
        std::string from;
        bool next;
        std::string expected;
    };
    const Case cases[] = {
        {"1", true, "2"}, {"2", true, "4"}, {"4", false, "2"}, {"2", false, "1"}, {"1", false, "1"},
    };
    for (const Case& c : cases) {
        session.Facade().LoadSong(c.from);
        c.next ? session.Facade().NextSong() : session.Facade().PrevSong();
        EXPECT_EQ(session.Facade().GetCurrentSongNumber(), c.expected)
            << c.from << (c.next ? " next" : " previous");
    }
}

} // namespace
} // namespace scenarios
