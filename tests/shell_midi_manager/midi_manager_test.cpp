// The MIDI manager over a fixture show with virtual MIDI inputs, opened from the main window's menu
// as a user opens it: the input saved in the user settings, learning a command from a message sent
// to the input and that command then starting playback, setting a command by hand, and the
// player's learned and cancelled reports reaching their rows. Every QML warning fails the test.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "main_window/player_status_code.h"
#include "midi_manager/midi_manager_command_names.h"
#include "midi_manager/midi_manager_names.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "vesk_midi/midi_commands.h"
#include "vesk_midi/virtual_ports.h"
#include "window_driver.h"
#include "window_engine.h"

using vesk::ProductConstants;
using vesk::qt::MusicalMainController;
using vesk::qt::QuentaPlayerFactory;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TestPlayerFactory;
namespace ports = vesk_midi::testing;
namespace player_status = vesk::qt::player_status;

namespace MidiManagerNames = vesk::qt::MidiManagerNames;
namespace MidiManagerCommandNames = vesk::qt::MidiManagerCommandNames;

namespace {

// Rows in ascending command id.
constexpr int playRow = 0;
constexpr int pauseRow = 1;
constexpr int stopRow = 2;
// Command ids, as the player and its reports use them. They equal the row numbers here because the
// ids start at 0 and the rows follow them in order.
constexpr uint8_t playCommand = 0;
constexpr uint8_t stopCommand = 2;

// The product's own constants with the rehearsal notice turned off, so that it can't open among
// the message windows the tests expect to be absent.
ProductConstants Quiet()
{
    ProductConstants constants = QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    return constants;
}

// Each test starts with two virtual inputs, "Keys" at index 0 and "Pads" at index 1, and no
// controller. That leaves a test free to write settings files first, since the controller reads
// them when it is created.
class MidiManagerTest : public ::testing::Test {
protected:
    MidiManagerTest()
        : factory_(Quiet())
    {
        ports::SetVirtualSources({"Keys", "Pads"});
    }

    ~MidiManagerTest() override
    {
        // The controller goes first, while the engine, factory and show it uses still exist.
        // Windows it leaves to deleteLater are then deleted by hand, as no event loop runs here to
        // do it, and the inputs are removed last, so that the next test doesn't inherit them.
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ports::SetVirtualSources({});
    }

    QString SettingsPath() const
    {
        return QDir(factory_.GetPlayerFolder()).filePath(QStringLiteral("general_settings.vesk"));
    }

    void SaveSourceName(const QString& name)
    {
        // The temporary QSettings writes its file when it is destroyed at the end of the
        // statement, so the name is on disk before a controller is created.
        QSettings(SettingsPath(), QSettings::IniFormat).setValue("currentMidiSourceName", name);
    }

    QString SavedSourceName() const
    {
        // A key that was never saved reads as an empty string.
        return QSettings(SettingsPath(), QSettings::IniFormat).value("currentMidiSourceName").toString();
    }

    // Opens the main window, then the MIDI manager from the menu.
    QQuickWindow* OpenManager()
    {
        // A second call keeps the controller and its player and opens only the manager again, so a
        // test can check what the player still holds. Settings saved after the first call are
        // therefore not read as start settings.
        if (!controller_)
            controller_ = std::make_unique<MusicalMainController>(engine_.Get(), &factory_,
                                                                  QString::fromStdString(show_.Path()));
        QObject* menu = controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("responsiveMenu"));
        QMetaObject::invokeMethod(menu, "midiCommandsClicked");
        // A window opened before is deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window is found by its title, so the old one must be gone by now, or it could be
        // found in place of the new one.
        QQuickWindow* manager = window_driver::FindWindow(QStringLiteral("MIDI Manager"));
        if (manager == nullptr || !QTest::qWaitForWindowExposed(manager))
            return nullptr;
        return manager;
    }

    // Valid only once a test has created the controller, directly or through OpenManager.
    Interface& Player() { return *controller_->GetPlayer(); }

    static QQuickItem* Row(QQuickWindow* manager, int row)
    {
        auto* column = manager->findChild<QQuickItem*>(QStringLiteral("commandColumn"));
        // The value() call gives null for a row past the end, where indexing would be out of
        // range.
        return column->childItems().value(row);
    }

    static QObject* Part(QQuickItem* row, const char* objectName)
    {
        return row->findChild<QObject*>(QString::fromLatin1(objectName));
    }

    static QString Shown(QQuickItem* row, const char* box)
    {
        // The text a combo box shows, which is empty while nothing is chosen.
        return Part(row, box)->property("displayText").toString();
    }

    // Titles of the message windows on screen.
    static QStringList ShownMessages()
    {
        QStringList titles;
        // The main window and the manager are top-level windows too. A message window is told
        // apart by its showCheckbox property.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->property("showCheckbox").isValid())
                titles.append(window->title());
        return titles;
    }

    // The name has the form #rrggbb, so a colour given by name and one given in hex compare equal.
    static QString LampColour(QObject* lamp) { return lamp->property("color").value<QColor>().name(); }

    // A failed ASSERT here leaves only this helper and the test goes on, so a missed click also
    // shows up in the caller's later checks.
    static void ClickLearn(QQuickWindow* manager, QQuickItem* row)
    {
        auto* button = qobject_cast<QQuickItem*>(Part(row, "learnButton"));
        ASSERT_NE(button, nullptr);
        manager->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(manager));
        // A mouse event needs window coordinates, so the button's centre is mapped out of its row.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(manager, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // A choice in a row's combo box, as the user's pick changes its current index.
    static void Choose(QQuickItem* row, const char* box, int index)
    {
        Part(row, box)->setProperty("currentIndex", index);
    }

    // The controller holds pointers to the factory and engine and is declared after them, so that
    // it could not outlive them even without the reset in the destructor.
    TestPlayerFactory factory_;
    vesk::shell_test::WindowEngine engine_;
    ShowFolder show_;
    std::unique_ptr<MusicalMainController> controller_;
};

TEST_F(MidiManagerTest, ALearnedMessageShowsInItsRowAndThenStartsPlayback)
{
    // Saved before the window opens, because the controller looks for this name at its start.
    // "Pads" is the second input, hence index 1 below.
    SaveSourceName("Pads");
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->property(MidiManagerNames::kSourceModel).toStringList(),
              (QStringList{"Keys", "Pads"}));
    EXPECT_EQ(manager->property(MidiManagerNames::kSourceIndex).toInt(), 1);
    EXPECT_TRUE(manager->property(MidiManagerNames::kSourceStatus).toBool());
    EXPECT_EQ(Player().GetConnectedSourceIndex(), 1);

    QQuickItem* play = Row(manager, playRow);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->property(MidiManagerCommandNames::kCommandName).toString(), "Play");
    EXPECT_EQ(LampColour(Part(play, "commandLamp")), QColor("dimgray").name());

    // The player and the row must agree that learning has begun. Only this row's controls are
    // locked: the Stop row's Learn button stays enabled, so the user can move on to another
    // command.
    ClickLearn(manager, play);
    EXPECT_TRUE(Player().IsMidiCommandLearning(playCommand));
    EXPECT_FALSE(Part(play, "learnButton")->property("enabled").toBool());
    EXPECT_FALSE(Part(play, "noteBox")->property("enabled").toBool());
    EXPECT_EQ(LampColour(Part(play, "commandLamp")), QColor("#87CEEB").name());
    EXPECT_TRUE(Part(Row(manager, stopRow), "learnButton")->property("enabled").toBool());

    // Note on, channel 6 (index 5), note 60.
    ports::InjectMessage(1, 0x95, 60, 100);
    // The message doesn't reach the row within the injecting call, so the test runs events until
    // the row reports it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return play->property(MidiManagerCommandNames::kLearnedCommand).toBool(); }));
    EXPECT_FALSE(play->property(MidiManagerCommandNames::kLearningCommand).toBool());
    EXPECT_TRUE(Part(play, "learnButton")->property("enabled").toBool());
    EXPECT_EQ(LampColour(Part(play, "commandLamp")), QColor("lawngreen").name());
    EXPECT_EQ(Shown(play, "midiStatusBox"), "Note On");
    EXPECT_EQ(Shown(play, "channelBox"), "6");
    EXPECT_EQ(Shown(play, "noteBox"), "60");
    // The status byte 0x95 is split into the kind 0x90 and the channel index 5, which the row
    // shows as channel 6. The velocity of 100 isn't kept.
    EXPECT_EQ(Player().GetLearnedCommands().at(playCommand), (midi_commands::LearnedCommand{0x90, 5, 60}));

    // The same note with another velocity, 90 in place of 100, must still match the learned
    // command.
    ports::InjectMessage(1, 0x95, 60, 90);
    // The player is checked only after the injected message has been worked through. The main
    // window hears of it later still, so the Pause button gets a wait of its own.
    ASSERT_TRUE(ports::WaitForIdle(std::chrono::seconds(5)));
    EXPECT_TRUE(Player().GetIsPlaying());
    QObject* playControl = controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("playControl"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return playControl->property("pauseEnabled").toBool(); }));

    // Opened again, the window shows what the player holds.
    manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    // The earlier window and its rows were deleted on reopening, so the row has to be looked up
    // again.
    play = Row(manager, playRow);
    EXPECT_TRUE(play->property(MidiManagerCommandNames::kLearnedCommand).toBool());
    EXPECT_EQ(Shown(play, "midiStatusBox"), "Note On");
    EXPECT_EQ(Shown(play, "channelBox"), "6");
    EXPECT_EQ(Player().GetLearnedCommands().at(playCommand), (midi_commands::LearnedCommand{0x90, 5, 60}));
    EXPECT_TRUE(ShownMessages().isEmpty()) << ShownMessages().join(", ").toStdString();
}

TEST_F(MidiManagerTest, TheSavedInputIsConnectedAtStartSoALearnedCommandActsWithoutTheManager)
{
    SaveSourceName("Pads");
    QFile commands(QDir(factory_.GetPlayerFolder()).filePath(QStringLiteral("midiCommandSettings")));
    ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
    // Command 0 is Play. 144 is 0x90, a note on, and channel index 1 makes the matching status
    // byte 0x91, which is what the test injects below.
    commands.write(R"({ "commands": { "0": [144, 1, 60] } })");
    commands.close();

    // Created directly, not through OpenManager, because the point is that the input is connected
    // with no manager window open.
    controller_ = std::make_unique<MusicalMainController>(engine_.Get(), &factory_,
                                                          QString::fromStdString(show_.Path()));
    ASSERT_TRUE(Player().HasMidiSource());
    EXPECT_EQ(Player().GetConnectedSourceIndex(), 1);

    // Note on, channel 2, note 60 on "Pads".
    ports::InjectMessage(1, 0x91, 60, 100);
    ASSERT_TRUE(ports::WaitForIdle(std::chrono::seconds(5)));
    EXPECT_TRUE(Player().GetIsPlaying());
}

TEST_F(MidiManagerTest, AnInputSavedButMissingAtStartConnectsNothing)
{
    // The name contains "Pads", yet it must not match that input: only the full name counts.
    SaveSourceName("Drum Pads");
    controller_ = std::make_unique<MusicalMainController>(engine_.Get(), &factory_,
                                                          QString::fromStdString(show_.Path()));
    EXPECT_FALSE(Player().HasMidiSource());
    EXPECT_TRUE(ShownMessages().isEmpty()) << ShownMessages().join(", ").toStdString();
}

TEST_F(MidiManagerTest, AMissingSavedInputConnectsTheFirstAndKeepsItsNameUntilTheUserPicks)
{
    SaveSourceName("Drum Pads");
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    // Opening the manager falls back to the first input, whereas a start without the manager
    // connects none. The saved name must survive this, so that the missing input is found again
    // once it is back.
    EXPECT_EQ(manager->property(MidiManagerNames::kSourceIndex).toInt(), 0);
    EXPECT_TRUE(manager->property(MidiManagerNames::kSourceStatus).toBool());
    EXPECT_TRUE(Player().HasMidiSource());
    EXPECT_EQ(Player().GetConnectedSourceIndex(), 0);
    EXPECT_EQ(SavedSourceName(), "Drum Pads");

    // Setting the property doesn't stand for a user's pick by itself. The signal that follows
    // does, and it makes the controller connect the input and save its name.
    manager->setProperty(MidiManagerNames::kSourceIndex, 1);
    QMetaObject::invokeMethod(manager, "sourceSelected", Q_ARG(int, 1));
    EXPECT_EQ(Player().GetConnectedSourceIndex(), 1);
    EXPECT_EQ(SavedSourceName(), "Pads");
}

TEST_F(MidiManagerTest, ACommandSetByHandReachesThePlayerOnceStatusChannelAndNoteAreChosen)
{
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    QQuickItem* stop = Row(manager, stopRow);
    EXPECT_EQ(stop->property(MidiManagerCommandNames::kCommandName).toString(), "Stop");
    EXPECT_EQ(Shown(stop, "channelBox"), "");
    EXPECT_EQ(Shown(stop, "midiStatusBox"), "");

    // Index 3 is Program Change, 0xC0. With status and note chosen but no channel the message is
    // incomplete, so the player must not have it yet.
    Choose(stop, "midiStatusBox", 3);
    Choose(stop, "noteBox", 64);
    EXPECT_FALSE(Player().GetLearnedCommands().contains(stopCommand));
    // The last missing part completes the command. Index 15 goes to the player as channel index
    // 15, which a row shows as channel 16.
    Choose(stop, "channelBox", 15);
    EXPECT_EQ(Player().GetLearnedCommands().at(stopCommand), (midi_commands::LearnedCommand{0xC0, 15, 64}));

    // Every further change sends the whole message.
    Choose(stop, "channelBox", 2);
    EXPECT_EQ(Player().GetLearnedCommands().at(stopCommand), (midi_commands::LearnedCommand{0xC0, 2, 64}));
    EXPECT_EQ(Shown(stop, "midiStatusBox"), "Program Change");
}

// A window manager fixes a window's size when it maps it, before the window's first layout pass;
// it then answers a later resize with that size. The manager must be mapped at its full size.
TEST_F(MidiManagerTest, OpensAtFullSizeWithEveryRowUnderAWindowManagerAndItsCloseClosesIt)
{
    // OpenManager isn't used here because it waits for the window to be exposed, and the size has
    // to be read before that.
    controller_ = std::make_unique<MusicalMainController>(engine_.Get(), &factory_,
                                                          QString::fromStdString(show_.Path()));
    QObject* menu = controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("responsiveMenu"));
    QMetaObject::invokeMethod(menu, "midiCommandsClicked");
    QQuickWindow* manager = window_driver::FindWindow(QStringLiteral("MIDI Manager"));
    ASSERT_NE(manager, nullptr);
    const QSize mapped = manager->size();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(manager));
    // This plays the window manager's part by answering with the size the window had when it was
    // mapped. A window that had grown only after its first layout would be cut back to its early
    // height here.
    manager->resize(mapped);

    auto* column = manager->findChild<QQuickItem*>(QStringLiteral("commandColumn"));
    auto* sourceBox = manager->findChild<QQuickItem*>(QStringLiteral("sourceBox"));
    auto* close = manager->findChild<QQuickItem*>(QStringLiteral("closeButton"));
    const QList<QQuickItem*> rows = column->childItems();
    // One row for each command the player names, and no other items in the column. Row() depends
    // on this too, as it finds rows by their position.
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(Player().GetCommandNames().size()));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return close->mapToScene(QPointF()).y() >= rows.last()->mapToScene(QPointF(0, 35)).y();
    })) << "the last row overlaps Close in a window of height "
        << manager->height();
    // Equal minimum and maximum heights keep the window from being resized vertically.
    EXPECT_EQ(manager->minimumHeight(), manager->height());
    EXPECT_EQ(manager->maximumHeight(), manager->height());
    EXPECT_LE(close->mapToScene(QPointF(0, close->height())).y(), manager->height());
    EXPECT_GT(sourceBox->height(), 0);

    ASSERT_TRUE(window_driver::Click(manager, QStringLiteral("closeButton")));
    EXPECT_TRUE(QTest::qWaitFor([manager] { return !manager->isVisible(); }));
}

TEST_F(MidiManagerTest, LearnedAndCancelledReportsReachTheirRows)
{
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    QQuickItem* play = Row(manager, playRow);
    QQuickItem* pause = Row(manager, pauseRow);
    QQuickItem* stop = Row(manager, stopRow);

    // Learning another command cancels the one learning before.
    ClickLearn(manager, play);
    // The player learns one command at a time. The cancel for Play comes back as a report, so it
    // is waited for, and Play must end with nothing learned while Pause goes on learning.
    ClickLearn(manager, pause);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !play->property(MidiManagerCommandNames::kLearningCommand).toBool(); }));
    EXPECT_TRUE(Part(play, "learnButton")->property("enabled").toBool());
    EXPECT_FALSE(play->property(MidiManagerCommandNames::kLearnedCommand).toBool());
    EXPECT_TRUE(pause->property(MidiManagerCommandNames::kLearningCommand).toBool());

    // What a report carries and the texts its row must show for it.
    struct Report {
        int value;
        QQuickItem* row;
        const char* status;
        const char* channel;
        const char* note;
    };
    // Command in bits 16 to 23, status byte in 8 to 15, note in 0 to 7.
    const std::vector<Report> reports = {
        {(1 << 16) | (0x90 << 8) | 36, pause, "Note On", "1", "36"},
        {(2 << 16) | (0xBF << 8) | 127, stop, "Control Change", "16", "127"},
    };
    // For the second report, 0xBF splits into Control Change, 0xB0, and channel index 15, shown as
    // "16". Pause is still learning when its report comes and Stop never was, and both must end up
    // learned.
    for (const Report& report : reports) {
        // Calling the handler directly skips the player, and the rows are updated before it
        // returns, so no wait is needed.
        controller_->HandlePlayerStatus(player_status::LearnedMidiCommand, report.value, QString());
        EXPECT_TRUE(report.row->property(MidiManagerCommandNames::kLearnedCommand).toBool()) << report.status;
        EXPECT_FALSE(report.row->property(MidiManagerCommandNames::kLearningCommand).toBool())
            << report.status;
        EXPECT_EQ(Shown(report.row, "midiStatusBox"), report.status);
        EXPECT_EQ(Shown(report.row, "channelBox"), report.channel);
        EXPECT_EQ(Shown(report.row, "noteBox"), report.note);
    }
    // Shown only: nothing was sent back to the player.
    EXPECT_FALSE(Player().GetLearnedCommands().contains(stopCommand));

    // A cancel carries the bare command id, not the packed form of a learned report. It must clear
    // all three boxes as well as the learned mark.
    controller_->HandlePlayerStatus(player_status::MidiCommandCanceled, stopCommand, QString());
    EXPECT_FALSE(stop->property(MidiManagerCommandNames::kLearnedCommand).toBool());
    EXPECT_EQ(Shown(stop, "midiStatusBox"), "");
    EXPECT_EQ(Shown(stop, "channelBox"), "");
    EXPECT_EQ(Shown(stop, "noteBox"), "");

    // Commands without a row are passed over.
    controller_->HandlePlayerStatus(player_status::LearnedMidiCommand, (42 << 16) | (0x90 << 8) | 60,
                                    QString());
    // No row has id 42. These two calls have no check of their own: they pass if neither crashes
    // nor raises a QML warning.
    controller_->HandlePlayerStatus(player_status::MidiCommandCanceled, 42, QString());
}

} // namespace
