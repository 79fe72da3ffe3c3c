// The transport slots against a recording player.

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "player_state.h"

namespace vesk::shell_test {
namespace {

using CallList = std::vector<std::string>;
using Main = qt::MusicalMainController;

// One row of the table: the player is put in state, request is called on the controller, and the
// recorded calls must equal expected exactly. An empty list therefore demands that nothing reaches
// the player.
struct TransportCase {
    const char* name;
    PlayerState state;
    // Holds either a pointer to a member function without arguments or a lambda for a slot that
    // needs some; both are called with the controller.
    std::function<void(Main&)> request;
    CallList expected;
};

using TransportTest = MainWindowTest;

TEST_F(TransportTest, RequestsReachThePlayerByItsState)
{
    // Fade times go in as milliseconds and reach the player as seconds, so 1500 is recorded as
    // "Fade 1.5". A plain fade is dropped unless the player is playing, while a fade to a level
    // passes even when stopped.
    const TransportCase cases[] = {
        {"play", PlayerState::Stopped, &Main::Play_, {"Play"}},
        {"stop", PlayerState::Playing, &Main::Stop_, {"Stop"}},
        {"pause while stopped plays", PlayerState::Stopped, &Main::PauseToggleSlot_, {"Play"}},
        {"pause while paused plays", PlayerState::Paused, &Main::PauseToggleSlot_, {"Play"}},
        {"pause while playing", PlayerState::Playing, &Main::PauseToggleSlot_, {"Pause false"}},
        {"pause after a fade", PlayerState::Faded, [](Main& c) { c.PauseToggle_(true); }, {"Pause true"}},
        {"continue", PlayerState::Paused, &Main::ContinuePlay_, {"Continue"}},
        {"exit flow control", PlayerState::Playing, &Main::ContinueFlow_, {"FlowControlExit"}},
        {"next song", PlayerState::Playing, &Main::NextSong_, {"NextSong"}},
        {"previous song", PlayerState::Playing, &Main::PrevSong_, {"PrevSong"}},
        {"next bar", PlayerState::Playing, &Main::SeekNextBarRequested_, {"SeekToNextMeasure"}},
        {"previous bar", PlayerState::Playing, &Main::SeekPrevBarRequested_, {"SeekToPreviousMeasure"}},
        {"next marker", PlayerState::Paused, &Main::SeekNextMarkerRequested_, {"SeekRight"}},
        {"previous marker", PlayerState::Paused, &Main::SeekPrevMarkerRequested_, {"SeekLeft"}},
        {"fade while playing", PlayerState::Playing, [](Main& c) { c.Fade_(1500); }, {"Fade 1.5"}},
        {"fade while paused", PlayerState::Paused, [](Main& c) { c.Fade_(1500); }, {}},
        {"fade while stopped", PlayerState::Stopped, [](Main& c) { c.Fade_(3000); }, {}},
        {"fade and stop while playing",
         PlayerState::Playing,
         [](Main& c) { c.FadeToStop_(3000); },
         {"Fade 3"}},
        {"fade and stop while faded", PlayerState::Faded, [](Main& c) { c.FadeToStop_(3000); }, {}},
        {"fade to a level while stopped",
         PlayerState::Stopped,
         [](Main& c) { c.FadeTo_(2000, 0.25); },
         {"FadeTo 2 0.25"}},
    };
    for (const TransportCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player().SetPlayerState(c.state);
        // Cleared after the state is set and before the request, so calls left from the previous
        // row do not count.
        Player().Record().Clear();
        c.request(Controller());
        EXPECT_EQ(Calls(), c.expected);
    }
}

TEST_F(TransportTest, JumpToBarSeeksToTheBarOrSaysItIsMissing)
{
    // The spy counts only signals emitted after it is connected, so it comes before the first
    // jump.
    QSignalSpy result(&Controller(), &Main::JumpToBarResult);
    Controller().JumpToBar_(QStringLiteral("3"));
    // The bar text becomes a tick before the player sees it: bar 3 of the fixture's song starts at
    // 3840.
    EXPECT_EQ(Calls(), CallList({"Seek 3840"}));
    Player().Record().Clear();
    Controller().JumpToBar_(QStringLiteral("99"));
    EXPECT_EQ(Calls(), CallList());
    // Both jumps must have answered before their results are read by index.
    ASSERT_EQ(result.count(), 2);
    EXPECT_TRUE(result.at(0).at(0).toBool());
    EXPECT_FALSE(result.at(1).at(0).toBool());
}

// The menu's zoom and jump entries act on the window, not on the player.
TEST_F(TransportTest, ZoomAndJumpPromptReachTheWindow)
{
    auto* timeline = qvariant_cast<QObject*>(Window()->property("timelineControl"));
    ASSERT_NE(timeline, nullptr);
    // A zoom from the menu animates to its new scale.
    const auto scaleReaches = [timeline](double target) {
        // Waiting runs the event loop, which lets the animation advance. The tolerance absorbs
        // rounding of the doubles.
        return QTest::qWaitFor(
            [&] { return std::abs(timeline->property("viewScale").toDouble() - target) < 1e-9; }, 5000);
    };
    const double scale = timeline->property("viewScale").toDouble();
    Controller().ZoomInRequested_();
    // The first zoom must arrive before the second starts, or zooming out would begin from a scale
    // in between.
    EXPECT_TRUE(scaleReaches(scale + 0.6));
    Controller().ZoomOutRequested_();
    EXPECT_TRUE(scaleReaches(scale));

    QObject* popup = Window()->findChild<QObject*>(QStringLiteral("jumpToBarPopup"));
    ASSERT_NE(popup, nullptr);
    Controller().JumpToBarStartRequested();
    EXPECT_TRUE(popup->property("visible").toBool());
    // Covers the whole test: neither the zooms nor the prompt called the player.
    EXPECT_EQ(Calls(), CallList());
}

TEST_F(TransportTest, PlayButtonOfTheWindowPlays)
{
    // The method is found by name at run time, and the call returns false if the window has none.
    ASSERT_TRUE(QMetaObject::invokeMethod(Window(), "play"));
    EXPECT_EQ(Calls(), CallList({"Play"}));
}

} // namespace
} // namespace vesk::shell_test
