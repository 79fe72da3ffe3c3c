// What the fade completions do when the player runs them on its own thread, also after the
// show is gone.

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "main_window_fixture.h"
#include "player_state.h"

namespace vesk::shell_test {
namespace {

using CallList = std::vector<std::string>;
using Main = qt::MusicalMainController;
using FadeCompletionTest = MainWindowTest;

// stateAtEnd is the player state the completion finds when it runs; afterCompletion is the exact
// list of calls expected from then on.
struct CompletionCase {
    const char* name;
    std::function<void(Main&)> fade;
    PlayerState stateAtEnd;
    CallList afterCompletion;
};

// The player runs the completion on its own thread; its effect comes on the GUI thread.
TEST_F(FadeCompletionTest, FadeCompletionsFromThePlayersThread)
{
    const CompletionCase cases[] = {
        {"fade out moves on", [](Main& c) { c.Fade_(1000); }, PlayerState::Faded, {"NextSong", "CancelFade"}},
        {"fade out after a stop stays", [](Main& c) { c.Fade_(1000); }, PlayerState::Stopped, {"CancelFade"}},
        {"fade to a level stays", [](Main& c) { c.FadeTo_(1000, 0.5); }, PlayerState::Faded, {"CancelFade"}},
        {"fade and stop stops first",
         [](Main& c) { c.FadeToStop_(1000); },
         PlayerState::Faded,
         {"Stop", "CancelFade"}},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player().SetPlayerState(PlayerState::Playing);
        c.fade(Controller());
        // The recording player never finishes a fade itself, so the test takes the completion out
        // and decides when it runs.
        auto completions = Player().TakeFadeCompletions();
        ASSERT_EQ(completions.size(), 1u);
        // The state must be set before the completion runs, because it decides the outcome: after
        // the same fade, Faded leads to NextSong and CancelFade, Stopped to CancelFade alone.
        Player().SetPlayerState(c.stateAtEnd);
        // Drops the fade request itself from the record, leaving only what the completion causes.
        Player().Record().Clear();
        std::thread(completions.front()).join();
        // Waits only until enough calls have come; the further event pass lets surplus ones
        // arrive, and the comparison then rejects them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Calls().size() >= c.afterCompletion.size(); }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(Calls(), c.afterCompletion);
    }
}

TEST_F(FadeCompletionTest, FadeCompletionAfterTheShowWasReloaded)
{
    Player().SetPlayerState(PlayerState::Playing);
    Controller().FadeToStop_(1000);
    auto completions = Player().TakeFadeCompletions();
    ASSERT_EQ(completions.size(), 1u);

    Controller().LoadShow();
    // Player() asks the factory for its last player on each call, so state and record here belong
    // to the player current after the reload.
    Player().SetPlayerState(PlayerState::Faded);
    Player().Record().Clear();
    std::thread(completions.front()).join();
    // A call that must not come cannot be waited for, so the test allows a short while for a stray
    // one.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(Calls(), CallList());
}

TEST_F(FadeCompletionTest, FadeCompletionAfterTheWindowClosed)
{
    Player().SetPlayerState(PlayerState::Playing);
    Controller().Fade_(1000);
    auto completions = Player().TakeFadeCompletions();
    ASSERT_EQ(completions.size(), 1u);
    CloseWindow();
    // The test owns the completion, so it can still run after the controller is destroyed. Nothing
    // is compared here: the test passes if running and then destroying the completion does no
    // harm.
    std::thread(completions.front()).join();
    completions.clear();
    QCoreApplication::processEvents();
}

} // namespace
} // namespace vesk::shell_test
