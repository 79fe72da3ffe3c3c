// The main window draws a frame only when something it shows changes: stopped and settled, it
// draws none; while the Continue button glows, at most one every 33 ms however often what it
// shows changes. Every QML warning fails the test.

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "main_window_over_show.h"

namespace {

// Longer than any pause between the frames of an animation or a timer that keeps drawing.
constexpr int kQuietMs = 250;
constexpr int kSettleLimitMs = 10000;
constexpr int kWatchedMs = 1000;

using WindowFramesTest = vesk::shell_test::MainWindowOverShow;

} // namespace

TEST_F(WindowFramesTest, AStoppedWindowDrawsNoFrameUntilWhatItShowsChanges)
{
    QQuickWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(frames.wait(5000)) << "the window never drew";

    // Settled: a quiet spell after the frames of the start.
    QElapsedTimer settling;
    settling.start();
    while (frames.wait(kQuietMs))
        ASSERT_LT(settling.elapsed(), kSettleLimitMs) << "the stopped window keeps drawing";
    frames.clear();
    EXPECT_FALSE(frames.wait(kWatchedMs)) << frames.count() << " frames while nothing changed";

    // A change it shows is drawn, so the counting above saw frames had there been any.
    window->setProperty("measure", QStringLiteral("0002"));
    EXPECT_TRUE(frames.wait(5000));
}

TEST_F(WindowFramesTest, WhileTheContinueButtonGlowsChangesShareFramesAtMostThirtyASecond)
{
    QQuickWindow* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->setProperty("highlightContinueButton", true);

    // The bar changes far more often than the window may draw.
    int bar = 0;
    QTimer reports;
    QObject::connect(&reports, &QTimer::timeout, window,
                     [&] { window->setProperty("measure", QString::number(++bar % 2 + 1)); });
    reports.start(4);
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(frames.wait(5000));
    frames.clear();
    QElapsedTimer watched;
    watched.start();
    while (frames.count() < 10)
        ASSERT_TRUE(frames.wait(5000)) << "the window stopped drawing";
    // Nine periods, less one frame's drawing time.
    EXPECT_GE(watched.elapsed(), 8 * 33);
}
