// The player's reports through the real GUI channel, sent from threads of their own as the
// player's threads send them, to what the main window then shows.

#include <QColor>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <thread>
#include <vector>

#include "controller/edit_controller.h"
#include "main_window_fixture.h"
#include "model/edit_model.h"
#include "vesk_core/gui_dispatcher.h"

namespace vesk::shell_test {
namespace {

using notify::guiDispatcher;

// Sends each report from a thread of its own, all at once.
void SendFromThreads(const std::vector<std::function<void()>>& reports)
{
    // Every thread gets its own copy of the function and is joined before the return, so all
    // reports have been sent when the caller goes on to DeliverReports. Their order among
    // themselves is open.
    std::vector<std::thread> senders;
    for (const auto& report : reports)
        senders.emplace_back(report);
    for (std::thread& sender : senders)
        sender.join();
}

// The flow-control badge and the continue button's glow show while playback runs.
void StartPlayback()
{
    // Joined at once, so the start is sent before whatever the test sends next.
    std::thread([] { guiDispatcher.SendPlaybackStarted(); }).join();
}

using StatusReportsTest = MainWindowTest;

TEST_F(StatusReportsTest, BannerValuesFollowTheirReports)
{
    StartPlayback();
    // The reports may arrive in any order, so each expected value below depends on one report
    // alone. The glow also needs playback, which was started above.
    SendFromThreads({
        [] { guiDispatcher.SendKey("  D major "); },
        [] { guiDispatcher.SendTempo("120"); },
        [] { guiDispatcher.SendMeter("3/4"); },
        [] { guiDispatcher.SendTransposition(-2); },
        [] { guiDispatcher.SendTempoScale("1.10"); },
        [] { guiDispatcher.SendBarBeat("0012|03"); },
        [] { guiDispatcher.SendSongTitle("Finale"); },
        [] { guiDispatcher.SendStatusVolume(500); },
        [] { guiDispatcher.SendVampOn(); },
    });
    DeliverReports();

    // Some values change on their way: the key loses its outer spaces, "0012|03" is split at the
    // bar into measure and beat, the transposition becomes text, and volume 500 becomes the
    // fraction 0.5.
    const std::vector<std::pair<const char*, QVariant>> expected = {
        {"key", "D major"},
        {"tempo", "120"},
        {"meter", "3/4"},
        {"transpose", "-2"},
        {"tempoScale", "1.10"},
        {"measure", "0012"},
        {"beat", "03"},
        {"songTitle", "Finale"},
        {"volumeLevelPercent", 0.5},
        {"highlightContinueButton", true},
    };
    for (const auto& [property, value] : expected)
        EXPECT_TRUE(WaitForProperty(property, value))
            << property << " is " << Window()->property(property).toString().toStdString();

    // The senders above have all been joined, so this is sent after their VampOn and has the last
    // word.
    guiDispatcher.SendVampOff();
    EXPECT_TRUE(WaitForProperty("highlightContinueButton", false));
}

TEST_F(StatusReportsTest, FlowControlBadgeTable)
{
    struct Case {
        const char* text;
        int count;
        const char* label;
        const char* value;
        const char* colour;
    };
    // A count of 0 leaves the value empty, as in "Vamp" with 0. "ClearPickupBeat" and the empty
    // text clear the whole badge whatever the count: 5 and 7 are not shown.
    const Case cases[] = {
        {"Vamp", 3, "Vamp", "3", "#00BFFF"},     {"Vamp", 0, "Vamp", "", "#00BFFF"},
        {"Repeat", 2, "Repeat", "2", "#DAA520"}, {"Caesura", 4, "Caesura", "4", "#DC143C"},
        {"Skip", 1, "Skip", "1", "#6e3493"},     {"Skip into vamp", 0, "Skip into vamp", "", "#6e3493"},
        {"ClearPickupBeat", 5, "", "", "#333"},  {"", 7, "", "", "#333"},
    };
    StartPlayback();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The thread may hold a reference to c because it is joined before the loop moves on.
        std::thread([&c] { guiDispatcher.SendStatusFlowControl(c.text, c.count); }).join();
        DeliverReports();
        EXPECT_TRUE(WaitForProperty("flowControlLabel", c.label));
        EXPECT_TRUE(WaitForProperty("flowControlValue", QString(c.value)));
        // The colour belongs to the same report as the label and the value, so after the waits for
        // those it is read at once.
        EXPECT_EQ(Window()->property("flowControlBackgroundColor").value<QColor>(), QColor(c.colour));
    }
}

TEST_F(StatusReportsTest, StopPutsOutTheBadgeAndTheGlowUntilPlaybackStartsAgain)
{
    // Glow and badge are reported from two threads in either order, and neither may depend on the
    // other. pass is the number the badge is to show.
    const auto holdInVamp = [this](int pass) {
        SendFromThreads({[] { guiDispatcher.SendVampOn(); },
                         [pass] { guiDispatcher.SendStatusFlowControl("Vamp", pass); }});
        DeliverReports();
    };
    // Waits for the glow first, and looks at the badge only if the glow came out as asked.
    const auto shown = [this](bool glow, const char* badge) {
        return WaitForProperty("highlightContinueButton", glow) && WaitForProperty("flowControlLabel", badge);
    };
    StartPlayback();
    holdInVamp(2);
    ASSERT_TRUE(shown(true, "Vamp"));

    auto* window = qobject_cast<QQuickWindow*>(Window());
    // The window must be exposed before a mouse click sent to it can be relied on to reach the
    // button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* stop = window->findChild<QQuickItem*>(QStringLiteral("stopButton"));
    ASSERT_NE(stop, nullptr);
    // Stopping goes through the window's own button, not through a stop report sent by the test.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      stop->mapToScene(QPointF(stop->width() / 2, stop->height() / 2)).toPoint());
    DeliverReports();
    EXPECT_TRUE(shown(false, ""));
    EXPECT_EQ(Window()->property("flowControlValue").toString(), "");

    // A move into the vamp while stopped tells the flow state again; nothing plays, so it stays out.
    holdInVamp(1);
    // Sent after both vamp reports, so once this key shows, the window has taken them too. Without
    // it the check that follows could pass just because they had not yet arrived.
    std::thread([] { guiDispatcher.SendKey("G major"); }).join();
    DeliverReports();
    ASSERT_TRUE(WaitForProperty("key", "G major"));
    EXPECT_TRUE(shown(false, ""));

    // The new run shows its own pass 3, not the 2 from before the stop or the 1 told while
    // stopped.
    StartPlayback();
    holdInVamp(3);
    EXPECT_TRUE(shown(true, "Vamp"));
    EXPECT_EQ(Window()->property("flowControlValue").toString(), "3");
}

// The flow state told before the start (by a move while stopped) or after it (by the run's first
// step): either way the start shows what was told last.
TEST_F(StatusReportsTest, AStartShowsTheFlowStateToldBeforeOrAfterIt)
{
    // Sends on whichever thread calls it, so the caller's thread sets where these two reports
    // stand among the others.
    const auto inVamp = [] {
        guiDispatcher.SendVampOn();
        guiDispatcher.SendStatusFlowControl("Vamp", 2);
    };
    const auto outOfIt = [] {
        guiDispatcher.SendVampOff();
        guiDispatcher.SendStatusFlowControl("", 0);
    };
    // Lets every case call both steps; an empty std::function would throw when called.
    const auto nothing = [] {};
    struct Case {
        const char* name;
        std::function<void()> beforeStart;
        std::function<void()> afterStart;
        bool glow;
        const char* label;
        const char* value;
    };
    // In the first case the vamp is told while stopped and stays dark until the start brings up
    // "Vamp" and "2". In the last, the news that the vamp was left overrides what was told during
    // the earlier run, so the start shows nothing.
    const Case cases[] = {
        {"told before the start", inVamp, nothing, true, "Vamp", "2"},
        {"told after the start", nothing, inVamp, true, "Vamp", "2"},
        {"left while stopped", outOfIt, nothing, false, "", ""},
    };
    // Reads the properties at once without waiting, so the key sent last must have been seen
    // before this is called.
    const auto shows = [this](bool glow, const char* label, const char* value) {
        EXPECT_EQ(Window()->property("highlightContinueButton").toBool(), glow);
        EXPECT_EQ(Window()->property("flowControlLabel").toString().toStdString(), label);
        EXPECT_EQ(Window()->property("flowControlValue").toString().toStdString(), value);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One thread, so the reports keep the order given; the key, sent last, tells when the
        // window has taken them all.
        std::thread([&] {
            // Playing in a vamp, then stopped: the window puts both out.
            guiDispatcher.SendPlaybackStarted();
            inVamp();
            guiDispatcher.SendPlaybackStopped();
            guiDispatcher.SendKey("stopped");
        }).join();
        DeliverReports();
        ASSERT_TRUE(WaitForProperty("key", "stopped"));
        // The badge and the glow were on during the short run, so finding both out here is the
        // work of the stop.
        shows(false, "", "");

        std::thread([&] {
            c.beforeStart();
            guiDispatcher.SendPlaybackStarted();
            c.afterStart();
            // The case's name serves as the key because it differs from "stopped" and from the
            // other cases; a value left from an earlier step cannot end the wait too soon.
            guiDispatcher.SendKey(c.name);
        }).join();
        DeliverReports();
        ASSERT_TRUE(WaitForProperty("key", c.name));
        shows(c.glow, c.label, c.value);
    }
}

TEST_F(StatusReportsTest, PlaybackAndMidiReportsBecomeSignals)
{
    // The spies are connected before anything is sent, so no signal can be missed.
    QSignalSpy started(&Controller(), &qt::MusicalMainController::PlayStarted);
    QSignalSpy stopped(&Controller(), &qt::MusicalMainController::Stopped);
    QSignalSpy paused(&Controller(), &qt::MusicalMainController::Paused);
    QSignalSpy fading(&Controller(), &qt::MusicalMainController::Fading);
    QSignalSpy learned(&Controller(), &qt::MusicalMainController::MidiLearned);
    QSignalSpy unlearned(&Controller(), &qt::MusicalMainController::MidiUnlearned);

    // Six threads send at once, so only the counts and arguments are checked, not the order.
    SendFromThreads({
        [] { guiDispatcher.SendPlaybackStarted(); },
        [] { guiDispatcher.SendPlaybackStopped(); },
        [] { guiDispatcher.SendPlaybackPaused(); },
        [] { guiDispatcher.SendPlaybackFading(); },
        [] { guiDispatcher.SendLearnedMIDICommand((42 << 16) | (0x95 << 8) | 60); },
        [] { guiDispatcher.SendMIDICommandCanceled(7); },
    });
    DeliverReports();

    EXPECT_TRUE(QTest::qWaitFor([&] { return fading.count() == 1 && unlearned.count() == 1; }, 5000));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(paused.count(), 1);
    ASSERT_EQ(learned.count(), 1);
    // The packed number is taken apart again: 42 from the bits above 16, then the status byte 0x95
    // split into the command 0x90 and the channel 5, and 60 from the lowest byte.
    EXPECT_EQ(learned.at(0), (QVariantList{42, 0x90, 5, 60}));
    ASSERT_EQ(unlearned.count(), 1);
    EXPECT_EQ(unlearned.at(0).at(0).toInt(), 7);
}

TEST_F(StatusReportsTest, ReportsOfOneThreadKeepTheirOrder)
{
    // Bars are padded to four digits, from "0001|01" to "0300|01". Since one thread sends them
    // all, the banner must come to rest on the last.
    std::thread([] {
        for (int bar = 1; bar <= 300; ++bar)
            guiDispatcher.SendBarBeat(
                QStringLiteral("%1|01").arg(bar, 4, 10, QLatin1Char('0')).toStdString());
    }).join();
    DeliverReports();
    EXPECT_TRUE(WaitForProperty("measure", "0300"));
}

// The MIDI lamp follows the player's MIDI notices; the OSC lamps are lit through their slots.
TEST_F(StatusReportsTest, NoticesLightTheBannerLamps)
{
    // The notice takes the controller so that the two slots fit the table as plain member
    // pointers; the MIDI case ignores it and goes through the dispatcher.
    struct Case {
        const char* name;
        std::function<void(qt::MusicalMainController&)> notice;
        const char* lamp;
        QColor lit;
    };
    const Case cases[] = {
        {"MIDI notice", [](qt::MusicalMainController&) { guiDispatcher.SendMidiNotification(); }, "midiLamp",
         QColor("lawngreen")},
        {"OSC received", &qt::MusicalMainController::HighlightOscLamp, "oscLamp", QColor("lawngreen")},
        {"OSC sent", &qt::MusicalMainController::HighlightOscOutgoingLamp, "oscLamp", QColor("#FFD700")},
    };
    auto* banner = qvariant_cast<QObject*>(Window()->property("statusBannerControl"));
    ASSERT_NE(banner, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* lamp = banner->findChild<QQuickItem*>(QLatin1String(c.lamp));
        ASSERT_NE(lamp, nullptr);
        // The resting colour is read from the lamp itself before the notice. This holds because
        // the case before waited for its lamp to go out, and both OSC cases use the same one.
        const QColor off = lamp->property("color").value<QColor>();
        c.notice(Controller());
        DeliverReports();
        EXPECT_TRUE(QTest::qWaitFor([&] { return lamp->property("color").value<QColor>() == c.lit; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return lamp->property("color").value<QColor>() == off; }, 5000));
    }
}

// Each song change the window takes rebuilds the mixer; song changes that wait together are taken
// as the last of them.
TEST_F(StatusReportsTest, EachSongChangeTheWindowTakesRebuildsTheMixer)
{
    guiDispatcher.SendSongLoaded("2");
    DeliverReports();
    // The first change must be finished before more are sent, or it could be merged with them and
    // the count would not be known.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Factory().MixersCreated() == 1; }, 5000));

    // Three changes may add only one mixer, taking the count from 1 to 2, and the song left
    // current is the last one sent.
    std::thread([] {
        for (const char* song : {"1", "2", "1"})
            guiDispatcher.SendSongLoaded(song);
    }).join();
    DeliverReports();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Factory().MixersCreated() == 2; }, 5000));
    EXPECT_EQ(Controller().GetEditController()->GetEditModel()->GetCurrentSong(), "1");
}

TEST_F(StatusReportsTest, ReportAfterTheWindowWentIsDropped)
{
    delete Window();
    // Window() has to report that the object is gone, as the rest of the test relies on there
    // being no window to take the key.
    ASSERT_EQ(Window(), nullptr);
    std::thread([] { guiDispatcher.SendKey("F major"); }).join();
    DeliverReports();
    // Runs whatever is still queued for this thread, so a report that did reach for the deleted
    // window would do so within this test. Getting through is the whole check.
    QCoreApplication::processEvents();
}

// A report still queued for the GUI thread when the window goes is dropped, and reports sent
// while the controller is being destroyed never reach it.
TEST_F(StatusReportsTest, ReportsPendingWhileTheWindowCloses)
{
    // Written by this thread while the sender reads it, hence atomic.
    std::atomic<bool> sending{true};
    std::thread sender([&] {
        while (sending)
            guiDispatcher.SendSongTitle("Overture");
    });
    // Seeing the title proves that the sender is running and its reports reach the window, so the
    // closing below really happens under a stream of reports.
    ASSERT_TRUE(WaitForProperty("songTitle", "Overture"));
    // Goes straight to the controller, past the dispatcher, with no event loop run before the
    // window closes.
    Controller().PostPlayerStatus(14, 0, "Finale");
    // The flag is cleared only after this, so the sender keeps sending all the while the window is
    // being taken down.
    CloseWindow();
    sending = false;
    // A std::thread must be joined before it is destroyed, or the program is terminated.
    sender.join();
    // Lets the channel work off what was sent up to the join, now that there is no window to
    // receive it.
    DeliverReports();
}

} // namespace
} // namespace vesk::shell_test
