// Fades and the output level: controller 7 follows user x show x fade gain.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

#include "midi_player_fixture.h"
#include "player_state.h"

namespace midi_player_test {
namespace {

using sequencer::RecordedMessage;
namespace report = vesk::fixtures;

// Equal neighbours pass in both directions, and so does a list with fewer than two values; callers
// must check the length themselves.
bool IsSorted(const std::vector<int>& values, bool descending)
{
    for (size_t i = 1; i < values.size(); ++i)
        if (descending ? values[i] > values[i - 1] : values[i] < values[i - 1])
            return false;
    return true;
}

TEST(MidiPlayerFade, FadeRampsChannelVolumeToSilenceAndHoldsFaded)
{
    PlayerFixture f;
    f.Player().Play();
    f.Player().AdvanceTicks(10);
    // Drops what has been sent so far, so that the values examined later come from the fade alone.
    f.Take();
    std::atomic<int> done{0};
    f.Player().Fade([&done] { ++done; }, 1.0f);
    f.Player().AdvanceMilliseconds(500);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Playing);
    // 1.1 s in all, just past the one-second fade; the check at 500 ms showed it still running.
    f.Player().AdvanceMilliseconds(600);

    EXPECT_EQ(done, 1);
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Faded);
    const std::vector<RecordedMessage> sent = f.Take();
    const std::vector<int> piano = ControllerValues(sent, 0, 7);
    // More than ten values show a gradual ramp; a single jump to 0 would also be sorted and end in
    // silence.
    ASSERT_GT(piano.size(), 10u);
    EXPECT_TRUE(IsSorted(piano, true));
    EXPECT_EQ(piano.back(), 0);
    const std::vector<int> bass = ControllerValues(sent, 1, 7);
    ASSERT_FALSE(bass.empty());
    EXPECT_EQ(bass.back(), 0);
    EXPECT_EQ(f.ReportsWithCode(report::PlaybackFading).size(), 1u);

    // Held: nothing more plays and the completion is not called again.
    f.Player().AdvanceMilliseconds(1000);
    EXPECT_FALSE(FindFirst(f.Take(), IsNoteOn).has_value());
    EXPECT_EQ(done, 1);

    // Play from Faded: full level again.
    f.Player().Play();
    f.Player().AdvanceMilliseconds(20);
    // The piano's own channel volume in the fixture is 100, so 100 means that the fade gain is
    // back at 1.
    EXPECT_EQ(ControllerValues(f.Take(), 0, 7).back(), 100);
}

TEST(MidiPlayerFade, ANewFadeReplacesTheRunningOneWithoutItsCompletion)
{
    PlayerFixture f;
    f.Player().Play();
    int first = 0;
    int second = 0;
    f.Player().Fade([&first] { ++first; }, 1.0f);
    f.Player().AdvanceMilliseconds(300);
    f.Player().Fade([&second] { ++second; }, 0.1f);
    // Long enough for both fades to have ended, so a completion left over from the first would
    // have been called by now.
    f.Player().AdvanceMilliseconds(2000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(MidiPlayerFade, CancelFadeKeepsTheLevelAndLeavesFadedAsPaused)
{
    PlayerFixture f;
    f.Player().Play();
    int done = 0;
    f.Player().Fade([&done] { ++done; }, 1.0f);
    f.Player().AdvanceMilliseconds(500);
    // Half way through the ramp the state is still Playing, so cancelling only stops the level
    // from moving.
    f.Player().CancelFade(true);
    f.Take();
    f.Player().AdvanceMilliseconds(1000);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Playing);
    EXPECT_TRUE(ControllerValues(f.Take(), 0, 7).empty()); // the level stays where the fade stood

    // A fade of zero length reaches Faded within the next short advance. From there CancelFade
    // leads to Paused, and the Play after it restores the full level.
    f.Player().Fade([&done] { ++done; }, 0.0f);
    f.Player().AdvanceMilliseconds(10);
    ASSERT_EQ(f.Player().GetPlayerState(), PlayerState::Faded);
    f.Player().CancelFade(true);
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Paused);
    f.Player().Play();
    f.Player().AdvanceMilliseconds(20);
    EXPECT_EQ(ControllerValues(f.Take(), 0, 7).back(), 100);
}

TEST(MidiPlayerFade, FadeToReachesItsLevelAndKeepsPlaying)
{
    struct Case {
        float level;
        int pianoVolume;
    };
    // Levels outside 0 to 1 are clamped: 2.0 acts as 1.0 and gives 100, -1.0 acts as 0 and gives
    // 0. In between the level scales the piano's 100, so 0.5 gives 50.
    for (const Case& c : {Case{0.5f, 50}, Case{0.0f, 0}, Case{2.0f, 100}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(c.level);
        PlayerFixture f;
        f.Player().Play();
        f.Player().AdvanceMilliseconds(10);
        f.Player().SetVolume(0.5, vesk_audio::kUserVolume); // a level change on the way, then back
        f.Player().AdvanceMilliseconds(10);
        f.Player().SetVolume(1.0, vesk_audio::kUserVolume);
        int done = 0;
        f.Player().FadeTo([&done] { ++done; }, 0.2f, c.level);
        f.Player().AdvanceMilliseconds(400);
        EXPECT_EQ(done, 1);
        // Holds for level 0 too: unlike Fade, FadeTo goes on playing in silence and does not enter
        // Faded.
        EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Playing);
        const std::vector<int> piano = ControllerValues(f.Take(), 0, 7);
        ASSERT_FALSE(piano.empty());
        EXPECT_EQ(piano.back(), c.pianoVolume);
        // The completion's CancelFade (as the window calls it) keeps the level.
        f.Player().CancelFade(false);
        f.Player().AdvanceMilliseconds(100);
        EXPECT_TRUE(ControllerValues(f.Take(), 0, 7).empty());
    }
}

TEST(MidiPlayerFade, FadeToWithoutAFiniteLevelChangesNothing)
{
    for (const float level :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        PlayerFixture f;
        f.Player().Play();
        f.Player().AdvanceMilliseconds(10);
        f.Take();
        int done = 0;
        // Captures only around the FadeTo call, so the count of exactly one line is not disturbed
        // by output from the setup or the later advance.
        testing::internal::CaptureStderr();
        f.Player().FadeTo([&done] { ++done; }, 0.1f, level);
        const std::string err = testing::internal::GetCapturedStderr();
        f.Player().AdvanceMilliseconds(500);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
        EXPECT_EQ(done, 0);
        EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Playing);
        EXPECT_TRUE(ControllerValues(f.Take(), 0, 7).empty());
        // The call is rejected before anything is announced: there is no fading report, just as
        // there is no completion and no volume message.
        EXPECT_TRUE(f.ReportsWithCode(report::PlaybackFading).empty());
    }
}

TEST(MidiPlayerFade, UserAndShowVolumeMultiply)
{
    PlayerFixture f;
    f.Player().Play();
    f.Player().AdvanceMilliseconds(10);
    f.Take();
    EXPECT_TRUE(f.Player().SetVolume(0.5, vesk_audio::kUserVolume));
    EXPECT_TRUE(f.Player().SetVolume(0.5, vesk_audio::kShowVolume));
    // NaN is refused and the earlier show volume stays, as the 0.5 read back below confirms.
    EXPECT_FALSE(f.Player().SetVolume(std::nan(""), vesk_audio::kShowVolume));
    f.Player().AdvanceMilliseconds(10);
    // 100 x 0.5 x 0.5 = 25. Both changes fall before the next advance, so only their combined
    // result is sent, without a 50 in between.
    EXPECT_EQ(ControllerValues(f.Take(), 0, 7), std::vector<int>{25});
    EXPECT_DOUBLE_EQ(f.Player().GetVolume(), 0.5);
    EXPECT_DOUBLE_EQ(f.Player().GetVolume(vesk_audio::kShowVolume), 0.5);
    const auto volumes = f.ReportsWithCode(report::StatusVolume);
    ASSERT_GE(volumes.size(), 2u);
    // The report gives the product in thousandths: 0.5 x 0.5 = 0.25 becomes 250.
    EXPECT_EQ(volumes[1].value, 250);
}

TEST(MidiPlayerFade, AFadeTimeThatIsNotAPositiveNumberEndsAtTheNextStretch)
{
    // Infinity belongs here as well: it is treated like a zero length and not as a fade that never
    // ends.
    for (const float seconds :
         {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity(), 0.0f}) {
        SCOPED_TRACE(seconds);
        PlayerFixture f;
        f.Player().Play();
        int done = 0;
        f.Player().Fade([&done] { ++done; }, seconds);
        f.Player().AdvanceMilliseconds(10);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Faded);
    }
}

TEST(MidiPlayerFade, FadeWhileNothingPlaysEndsAtOnce)
{
    PlayerFixture f;
    int done = 0;
    f.Player().Fade([&done] { ++done; }, 5.0f);
    // The completion has run before Fade returns, as no time is advanced here. The five seconds
    // are ignored, and the state stays Stopped instead of turning to Faded.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(f.Player().GetPlayerState(), PlayerState::Stopped);
}

} // namespace
} // namespace midi_player_test
