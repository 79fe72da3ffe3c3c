// The menu and the score view inside the main window: the menu's entries reach the player and the
// window through the controller's wiring, and the player's page reports turn the score.

#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "menu_score_fixture.h"
#include "player_state.h"

namespace vesk::shell_test {
namespace {

using CallList = std::vector<std::string>;

// Both helpers read the object anew from a property of the window, and they give null when the
// property holds no QObject.
class MainWindowMenuTest : public MainWindowTest {
protected:
    QObject* Menu() const { return qvariant_cast<QObject*>(Window()->property("menu")); }
    QObject* Score() const { return qvariant_cast<QObject*>(Window()->property("scoreControl")); }
};

// One row of the table: the signal to emit on the menu, the state the player is in beforehand, and
// the exact list of calls expected to be recorded.
struct MenuRequestCase {
    const char* menuSignal;
    PlayerState state;
    CallList calls;
};

TEST_F(MainWindowMenuTest, TransportAndSeekEntriesReachThePlayer)
{
    // playPause is listed twice because its effect depends on the player's state: a stopped player
    // gets Play, a playing one gets "Pause false".
    const MenuRequestCase cases[] = {
        {"playPause", PlayerState::Stopped, {"Play"}},
        {"playPause", PlayerState::Playing, {"Pause false"}},
        {"stop", PlayerState::Playing, {"Stop"}},
        {"continuePlay", PlayerState::Paused, {"Continue"}},
        {"nextMarker", PlayerState::Playing, {"SeekRight"}},
        {"previousMarker", PlayerState::Playing, {"SeekLeft"}},
        {"nextBar", PlayerState::Playing, {"SeekToNextMeasure"}},
        {"previousBar", PlayerState::Playing, {"SeekToPreviousMeasure"}},
    };
    for (const MenuRequestCase& c : cases) {
        SCOPED_TRACE(c.menuSignal);
        Player().SetPlayerState(c.state);
        // Cleared after the state is set and before the signal goes out, so that Calls() holds
        // what this one signal caused and nothing from the previous row.
        Player().Record().Clear();
        // The signal is emitted by its name, so a misspelt or renamed one is found at run time:
        // invokeMethod returns false and the test stops here.
        ASSERT_TRUE(QMetaObject::invokeMethod(Menu(), c.menuSignal));
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(MainWindowMenuTest, ViewAndWindowEntriesReachTheWindow)
{
    auto* timeline = qvariant_cast<QObject*>(Window()->property("timelineControl"));
    // The zoom animates to its new scale.
    const double scale = timeline->property("viewScale").toDouble();
    QMetaObject::invokeMethod(Menu(), "zoomIn");
    // The comparison is exact, so the animation has to settle on precisely scale + 0.6 within five
    // seconds; a value near it does not count.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return timeline->property("viewScale").toDouble() == scale + 0.6; }, 5000));
    QMetaObject::invokeMethod(Menu(), "zoomOut");
    // Zooming out must undo the step in full: back to the starting scale, not merely to a smaller
    // one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timeline->property("viewScale").toDouble() == scale; }, 5000));

    QObject* jumpPrompt = Window()->findChild<QObject*>(QStringLiteral("jumpToBarPopup"));
    QMetaObject::invokeMethod(Menu(), "jumpToBarStart");
    EXPECT_TRUE(jumpPrompt->property("visible").toBool());

    // The two sides may use different names: the menu's outputPaths comes out of the window as
    // outputPathsOpened. A count of exactly 1 also catches a signal forwarded twice.
    const std::pair<const char*, const char*> forwarded[] = {
        {"outputPaths", SIGNAL(outputPathsOpened())},
        {"changelogManagerOpened", SIGNAL(changelogManagerOpened())},
        {"getLatestLogClicked", SIGNAL(getLatestLogClicked())},
    };
    for (const auto& [menuSignal, windowSignal] : forwarded) {
        QSignalSpy spy(Window(), windowSignal);
        QMetaObject::invokeMethod(Menu(), menuSignal);
        EXPECT_EQ(spy.count(), 1) << menuSignal;
    }
    // The record is not cleared in this test, so a player call caused by any of the entries above
    // would show up here.
    EXPECT_EQ(Calls(), CallList());
}

TEST_F(MainWindowMenuTest, MenuCarriesTheProductAndOpensTheAboutWindow)
{
    EXPECT_EQ(Menu()->property("appName").toString(), QStringLiteral("Quenta"));
    EXPECT_FALSE(Menu()->property("showAudioManager").toBool());
    EXPECT_FALSE(Menu()->property("oscEnabled").toBool());
    EXPECT_TRUE(Menu()->property("editingAllowed").toBool());
    QObject* about = qvariant_cast<QObject*>(Window()->property("aboutWindow"));
    QObject* popup = AboutBox(about);
    // The wait below reads a property of the popup, so a missing one has to end the test first.
    ASSERT_NE(popup, nullptr);
    QMetaObject::invokeMethod(Menu(), "aboutClicked");
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("visible").toBool(); }));
}

TEST_F(MainWindowMenuTest, QuitAsksTheLauncherToClose)
{
    QSignalSpy closing(&Controller(), &qt::MusicalMainController::Closing);
    // The entry is found by its type and visible text. If nothing matches, nothing is triggered
    // and the count below stays at 0, which fails the test.
    for (QObject* child : Menu()->findChildren<QObject*>())
        if (child->inherits("QQuickAction") &&
            child->property("text").toString() == QStringLiteral("Quit Quenta"))
            QMetaObject::invokeMethod(child, "trigger");
    EXPECT_EQ(closing.count(), 1);
    // Quitting from the menu is a request: Closing is emitted, but the window itself is still
    // showing afterwards.
    EXPECT_TRUE(Window()->property("visible").toBool());
}

TEST_F(MainWindowMenuTest, PageReportTurnsTheScore)
{
    EXPECT_EQ(Score()->findChild<QObject*>(QStringLiteral("pageCaption"))->property("text").toString(),
              QStringLiteral("No Score"));
    // Pages are counted from 1 and the view's index from 0, so a report of page 2 gives index 1.
    Controller().HandlePlayerStatus(12, 2, QString());
    EXPECT_EQ(Score()->property("currentIndex").toInt(), 1);
}

// A stopped player reports no position of its own; the view still turns to the page asked for.
TEST_F(MainWindowMenuTest, PageTurnedWhileStoppedShowsAtOnce)
{
    // Page 1 is reported first, so that index 1 below has to come from the turn to page 2.
    Controller().HandlePlayerStatus(12, 1, QString());
    QMetaObject::invokeMethod(Score(), "pageChanged", Q_ARG(int, 2));
    DeliverReports();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Score()->property("currentIndex").toInt() == 1; }, 5000));
    // The turn concerns the player as well as the view: its active song number, held as text, must
    // have become "2".
    EXPECT_EQ(Player().GetActiveSongNumberRef().Get(), "2");
}

} // namespace
} // namespace vesk::shell_test
