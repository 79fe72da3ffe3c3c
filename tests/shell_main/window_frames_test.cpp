// The main window draws a frame only when something it shows changes: stopped and settled, it
// draws none. Every QML warning fails the test.

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "factory/quenta_player_factory.h"
#include "main_window/musical_main_controller.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_engine.h"

using vesk::qt::MusicalMainController;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TestPlayerFactory;

namespace {

// Longer than any pause between the frames of an animation or a timer that keeps drawing.
constexpr int kQuietMs = 250;
constexpr int kSettleLimitMs = 10000;
constexpr int kWatchedMs = 1000;

class WindowFramesTest : public ::testing::Test {
public:
    WindowFramesTest()
    {
        vesk::ProductConstants constants = vesk::qt::QuentaPlayerFactory::Constants();
        constants.showRehearsalNotice = false;
        factory_ = std::make_unique<TestPlayerFactory>(constants);
        controller_ = std::make_unique<MusicalMainController>(engine_.Get(), factory_.get(),
                                                              QString::fromStdString(show_.Path()));
    }

    ~WindowFramesTest() override
    {
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(controller_->GetQmlObject()); }

private:
    vesk::shell_test::WindowEngine engine_;
    ShowFolder show_;
    std::unique_ptr<TestPlayerFactory> factory_;
    std::unique_ptr<MusicalMainController> controller_;
};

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
