// Seeks, marker and measure steps and pausing, on the demo show's finale (markers "Finale" at
// bar 1 and "Key Change" at bar 9, a cut over bars 5 and 6).
#include <gtest/gtest.h>

#include <functional>

#include "demo_show_session.h"

namespace scenarios {
namespace {

using vesk::fixtures::ReportCode;

// Checks where playback lands by listening to it: the tests move the playhead through the facade,
// play on in steps of kStep ticks and compare the ticks of the notes sent, or the bars played,
// with bar starts. Single jumps in the finale go through StartAfter, while the longer scenarios
// drive the shared session themselves. Taking the note ticks empties the record, so old notes are
// dropped before new ones are checked.
constexpr uint32_t kStep = DemoShowSession::kStep;

class NavigationScenarios : public ::testing::Test {
protected:
    // The tick at which playback starts after the action, from the finale's bar plus an offset.
    uint32_t StartAfter(int bar, uint32_t offset, const std::function<void()>& action)
    {
        // The cue gives a known place, the seek sets the tick the action starts from, and the
        // action runs before Play. One step is enough: the first note sent shows the starting
        // tick, provided a note lies where playback lands.
        session.Cue("4", 1);
        session.Facade().Seek(Finale(bar) + offset);
        action();
        session.Facade().Play();
        session.Steps(1);
        const std::vector<uint32_t> ticks = session.TakeNoteTicks();
        session.Facade().Stop();
        return ticks.empty() ? 0 : ticks.front();
    }

    uint32_t Finale(int bar) const { return session.BarTick("4", bar); }

    DemoShowSession session;
};

TEST_F(NavigationScenarios, SeeksIntoTheCutLandAtItsEnd)
{
    struct Case {
        int bar;
        uint32_t offset;
        int expectedBar;
    };
    // The cut reaches from the start of bar 5 to the start of bar 7. Two steps into bar 6 also
    // lands on bar 7 itself: the offset is not carried over.
    const Case cases[] = {{4, 0, 4}, {5, 0, 7}, {6, 0, 7}, {6, 2 * kStep, 7}, {7, 0, 7}, {9, 0, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(StartAfter(c.bar, c.offset, [] {}), Finale(c.expectedBar))
            << "bar " << c.bar << " + " << c.offset;
}

TEST_F(NavigationScenarios, SeekingBackBeforeTheCutSkipsItAgain)
{
    session.Cue("4", 8);
    session.Facade().Play();
    ASSERT_TRUE(session.StepUntilPosition(Finale(9)));
    session.Facade().Seek(Finale(3));
    ASSERT_TRUE(session.StepUntilPosition(Finale(9)));

    // The seek back adds 3 and 4, then 7 and 8 after the cut. Bar 9 is absent because stepping
    // ends on reaching its first tick.
    EXPECT_EQ(session.TakeBarsPlayed("4"), (std::vector<int>{8, 3, 4, 7, 8}));
}

TEST_F(NavigationScenarios, MarkerAndMeasureStepsFromTheDisplayedTick)
{
    vesk::Quenta2Interface& facade = session.Facade();
    const std::function<void()> right = [&] { facade.SeekRight(); };
    const std::function<void()> left = [&] { facade.SeekLeft(); };
    const std::function<void()> next = [&] { facade.SeekToNextMeasure(); };
    const std::function<void()> previous = [&] { facade.SeekToPreviousMeasure(); };
    struct Case {
        const char* name;
        const std::function<void()>& action;
        int bar;
        uint32_t offset;
        int expectedBar;
    };
    // A step back depends on how far playback is into the bar: four steps into bar 3 returns to
    // its start, two steps goes on to bar 2. From bar 7 the way back leads into the cut, so
    // playback starts at bar 7 again.
    const Case cases[] = {
        {"next marker", right, 2, 0, 9},
        {"no marker after", right, 10, 0, 10},
        {"previous marker", left, 11, 0, 9},
        {"previous marker just passed", left, 9, kStep, 1},
        {"previous marker at the start", left, 3, 0, 1},
        {"next measure", next, 2, 2 * kStep, 3},
        {"next measure in the cut", next, 4, kStep, 7},
        {"previous measure", previous, 3, 4 * kStep, 3},
        {"previous measure just passed", previous, 3, 2 * kStep, 2},
        {"previous measure in the cut", previous, 7, 2 * kStep, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartAfter(c.bar, c.offset, c.action), Finale(c.expectedBar)) << c.name;
}

// A score-page jump while playing: stop, load, seek and play on in the other song; a target in
// the cut plays from its end.
TEST_F(NavigationScenarios, LoadSongAtTimeWhilePlayingGoesOnInTheOtherSong)
{
    const struct {
        int bar;
        int expectedBar;
    } cases[] = {{9, 9}, {6, 7}};
    for (const auto& c : cases) {
        session.Cue("1", 3);
        session.Facade().Play();
        session.Steps(2);
        session.TakeNoteTicks();

        session.Facade().LoadSongAtTime("4", Finale(c.bar));
        EXPECT_TRUE(session.Facade().GetIsPlaying()) << "bar " << c.bar;
        EXPECT_EQ(session.Facade().GetCurrentSongNumber(), "4");
        // The Stop that ends the previous round must not count here, so this relies on Cue leaving
        // the reports cleared.
        EXPECT_EQ(session.Observer().ReportsWithCode(ReportCode::PlaybackStopped).size(), 1u)
            << "bar " << c.bar;
        EXPECT_TRUE(SoundingNotes(session.Sink().Messages()).empty()) << "bar " << c.bar;
        session.Steps(1);
        const std::vector<uint32_t> ticks = session.TakeNoteTicks();
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front(), Finale(c.expectedBar)) << "bar " << c.bar;
        session.Facade().Stop();
    }
}

TEST_F(NavigationScenarios, SeekToBarTakesTheBarLabel)
{
    // The bar is given as text. An unknown label returns false and leaves the playhead where the
    // seek put it.
    EXPECT_EQ(StartAfter(1, 0, [&] { EXPECT_TRUE(session.Facade().SeekToBar("10")); }), Finale(10));
    EXPECT_EQ(StartAfter(3, 0, [&] { EXPECT_FALSE(session.Facade().SeekToBar("99")); }), Finale(3));
}

// Pause and stop both hold the playhead and silence what sounds; continue and play go on there.
TEST_F(NavigationScenarios, PauseAndStopHoldThePlayheadUntilPlaybackGoesOn)
{
    vesk::Quenta2Interface& facade = session.Facade();
    const struct {
        const char* name;
        std::function<void()> hold;
        std::function<bool()> held;
        int report;
        std::function<void()> resume;
    } cases[] = {
        {"pause", [&] { facade.Pause(false); }, [&] { return facade.GetIsPaused(); },
         ReportCode::PlaybackPaused, [&] { facade.Continue(); }},
        {"stop", [&] { facade.Stop(); }, [&] { return facade.GetIsStopped(); }, ReportCode::PlaybackStopped,
         [&] { facade.Play(); }},
    };
    for (const auto& c : cases) {
        session.Cue("4", 2);
        facade.Play();
        session.Steps(4);
        const uint32_t held = session.Player().GetPosition();
        ASSERT_EQ(held, Finale(2) + 4 * kStep) << c.name;

        c.hold();
        EXPECT_TRUE(c.held()) << c.name;
        EXPECT_EQ(session.Observer().ReportsWithCode(c.report).size(), 1u) << c.name;
        const auto messages = session.Sink().Messages();
        EXPECT_TRUE(SoundingNotes(messages).empty()) << c.name;
        // Controller 64 is the sustain pedal; left down, it would let the bass ring on after its
        // note-offs. A missing pedal message fails as well, since an empty result does not equal
        // 0.
        EXPECT_EQ(LastController(messages, DemoShowSession::kBassChannel, 64), 0) << c.name;
        session.TakeNoteTicks();

        session.Steps(4);
        EXPECT_TRUE(session.TakeNoteTicks().empty()) << c.name;
        EXPECT_EQ(session.Player().GetPosition(), held) << c.name;

        c.resume();
        EXPECT_TRUE(facade.GetIsPlaying()) << c.name;
        EXPECT_FALSE(session.Observer().ReportsWithCode(ReportCode::PlaybackStarted).empty()) << c.name;
        session.Steps(2);
        // The held tick itself had not sounded before the hold, so two steps must give that tick
        // and the next: nothing repeated, nothing lost.
        EXPECT_EQ(session.TakeNoteTicks(), (std::vector<uint32_t>{held, held + kStep})) << c.name;
        facade.Stop();
    }
}

} // namespace
} // namespace scenarios
