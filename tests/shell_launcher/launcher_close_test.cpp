// The launcher over the real main window: what a close request does, with and without unsaved
// edits. Every QML warning fails the test.

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <vector>

#include "controller/edit_controller.h"
#include "launcher_fixture.h"
#include "main_window/musical_main_controller.h"
#include "window_driver.h"

namespace {

using vesk::shell_test::ExitStatusAfter;
using vesk::shell_test::kNoExit;
using vesk::shell_test::LauncherTest;
using vesk::shell_test::ShownDialog;
using vesk::shell_test::ShownDialogs;

// The baseline for the prompt tests below: with nothing to save, the close goes straight through
// to exit status 0.
TEST_F(LauncherTest, ClosingTheMainWindowWithoutUnsavedEditsQuits)
{
    WriteShow();
    WriteSettings();
    Launch();
    QWindow* window = MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ExitStatusAfter([window] { window->close(); }), 0);
    EXPECT_TRUE(ShownDialogs().empty()) << "no unsaved-changes prompt";
}

// A key as the keyboard gives it: to the prompt once it has taken the focus by itself.
bool PressInPrompt(QQuickWindow* prompt, Qt::Key key)
{
    // False means that the key was never sent, which the caller reports as a prompt that could not
    // be left.
    if (!QTest::qWaitForWindowActive(prompt))
        return false;
    QTest::keyClick(prompt, key);
    return true;
}

// As on a busy desktop: the key reaches the prompt while Qt still takes the main window for its
// focus window.
bool PressInPromptWhileTheMainWindowHasTheFocus(QQuickWindow* prompt, QWindow* mainWindow, Qt::Key key)
{
    if (!QTest::qWaitForWindowActive(prompt))
        return false;
    // The prompt has been active by now, so its own activation cannot come later and take the
    // focus back. The visibility check makes sure that losing the focus did not close it.
    mainWindow->requestActivate();
    if (!QTest::qWaitForWindowActive(mainWindow) || !prompt->isVisible())
        return false;
    QTest::keyClick(prompt, key);
    return true;
}

// Each case marks the change log as modified, closes the main window and leaves the prompt in one
// way. Leaving it either ends the program, with the edits saved or dropped, or cancels the close,
// and then the window must stay usable.
TEST_F(LauncherTest, TheUnsavedChangesPromptDropsEditsOnlyWhenToldTo)
{
    struct Case {
        const char* name;
        // Returns whether the prompt could be operated, not what came of it.
        std::function<bool(QQuickWindow*)> leave;
        int exitStatus;
        // Whether leaving the prompt saves by itself; the cancelling cases say false although the
        // test saves afterwards.
        bool saved;
    };
    const std::vector<Case> cases = {
        {"Save and Close", [](QQuickWindow* prompt) { return window_driver::Click(prompt, "okayButton"); }, 0,
         true},
        {"Close Without Saving",
         [](QQuickWindow* prompt) { return window_driver::Click(prompt, "cancelButton"); }, 0, false},
        {"Cancel", [](QQuickWindow* prompt) { return window_driver::Click(prompt, "negateButton"); }, kNoExit,
         false},
        {"Return", [](QQuickWindow* prompt) { return PressInPrompt(prompt, Qt::Key_Return); }, 0, true},
        {"Escape", [](QQuickWindow* prompt) { return PressInPrompt(prompt, Qt::Key_Escape); }, kNoExit,
         false},
        {"Return, Qt's focus on the main window",
         [this](QQuickWindow* prompt) {
             return PressInPromptWhileTheMainWindowHasTheFocus(prompt, MainWindow(), Qt::Key_Return);
         },
         0, true},
        {"Escape, Qt's focus on the main window",
         [this](QQuickWindow* prompt) {
             return PressInPromptWhileTheMainWindowHasTheFocus(prompt, MainWindow(), Qt::Key_Escape);
         },
         kNoExit, false},
        {"the frame's close", [](QQuickWindow* prompt) { return prompt->close(); }, kNoExit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFreshShow();
        vesk::qt::MusicalMainController* controller = launcher_->GetMainWindow();
        ASSERT_NE(controller, nullptr);
        controller->GetEditController()->SetChangeLogModified();
        QWindow* mainWindow = MainWindow();
        bool left = false;
        bool stayedWithEdits = false;

        const int status = ExitStatusAfter([&] {
            mainWindow->close();
            auto* prompt = qobject_cast<QQuickWindow*>(ShownDialog("Unsaved Changes"));
            // Without a prompt left stays false and the check after the run fails. The cases that
            // end the program return here, since their own quit gives the status.
            if (prompt == nullptr || !(left = c.leave(prompt)) || c.exitStatus != kNoExit)
                return;
            // Once the prompt is gone, the window and its edits stay, and a save does not quit.
            QTimer::singleShot(0, [&, prompt] {
                // Read from a zero timer, so that the event loop has handled the leaving first.
                // The prompt is captured by value because the enclosing lambda has returned by
                // then; the variables captured by reference belong to the loop body and outlive
                // the run.
                stayedWithEdits = !prompt->isVisible() && mainWindow->isVisible() && controller->NeedsSave();
                // A close request still remembered after the cancel would turn this save into a
                // quit.
                controller->onSaveButton();
                // The delay gives such a quit time to come first, and its status would then differ
                // from kNoExit.
                QTimer::singleShot(100, [] { QCoreApplication::exit(kNoExit); });
            });
        });

        EXPECT_TRUE(left);
        EXPECT_EQ(status, c.exitStatus);
        if (c.exitStatus == kNoExit)
            EXPECT_TRUE(stayedWithEdits);
        // "Cancel" has saved false but exit status kNoExit, so the save made in the timer leaves
        // nothing to save. "Close Without Saving" has false and 0, so the controller must still
        // report unsaved edits.
        const bool savedInTheEnd = c.saved || c.exitStatus == kNoExit;
        EXPECT_EQ(controller->NeedsSave(), !savedInTheEnd);
        launcher_.reset();
        // Deferred deletions are otherwise left to an event loop, and none runs here; flushing
        // them keeps objects of this case out of the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A quit signal closes as "Close Without Saving" does, prompt or not: nothing is written, and
// the edits it drops are said to be dropped once the launcher goes.
TEST_F(LauncherTest, AQuitSignalClosesWithoutAskingOrSaving)
{
    const struct {
        const char* name;
        bool edited;
        bool promptOpen;
    } cases[] = {
        {"no edits", false, false},
        {"unsaved edits", true, false},
        {"unsaved edits with the prompt open", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchFreshShow();
        vesk::qt::MusicalMainController* controller = launcher_->GetMainWindow();
        ASSERT_NE(controller, nullptr);
        if (c.edited)
            controller->GetEditController()->SetChangeLogModified();
        // Taken after the launch, so that files written while starting do not count as a save.
        const std::vector<std::string> files = FilesInDataHome();
        bool prompted = false;

        // The capture stays open until the launcher has been destroyed, because the line about
        // dropped edits is expected only then.
        testing::internal::CaptureStderr();
        const int status = ExitStatusAfter([&] {
            if (c.promptOpen) {
                MainWindow()->close();
                // Also shows that the prompt really was open when the signal came.
                prompted = ShownDialog("Unsaved Changes") != nullptr;
            }
            // Calls the handler directly with the signal number; no signal is raised in the test
            // process.
            launcher_->CloseOnSignal(SIGTERM);
        });
        EXPECT_EQ(prompted, c.promptOpen);
        EXPECT_EQ(status, 0);
        // The edits are dropped by quitting, not by clearing the modified state, so an edited show
        // still needs a save here. This is read before the launcher goes.
        EXPECT_EQ(controller->NeedsSave(), c.edited);
        launcher_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string line = "Ended by SIGTERM: the unsaved edits of the change log were discarded.\n";
        const auto first = errors.find(line);
        EXPECT_EQ(first != std::string::npos, c.edited) << errors;
        // The first and last match are the same when the line occurs once, and both are npos when
        // it is absent, so this holds for the case without edits too.
        EXPECT_EQ(first, errors.rfind(line)) << "said once";
        EXPECT_EQ(FilesInDataHome(), files);
    }
}

// Counterpart of saving from the prompt: a completed save may quit only when a close is waiting
// for it.
TEST_F(LauncherTest, ASaveWithoutACloseRequestKeepsTheProgramRunning)
{
    WriteShow();
    WriteSettings();
    Launch();
    vesk::qt::MusicalMainController* controller = launcher_->GetMainWindow();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(ExitStatusAfter([controller] {
                  // Emits the signal by itself, without saving, then leaves 100 ms in which a
                  // wrong quit would show as another status.
                  emit controller->SaveCompleted();
                  QTimer::singleShot(100, [] { QCoreApplication::exit(kNoExit); });
              }),
              kNoExit);
}

} // namespace
