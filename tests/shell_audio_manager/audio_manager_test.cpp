// The audio settings window with injected output devices: which entry it selects for the player's
// device and which device an entry stands for, the volume passing through it unchanged, and OK in
// the window opened from the main window's menu applying the choice to the player and storing it.
// Every QML warning fails the test.

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio_manager/audio_manager_controller.h"
#include "audio_manager/audio_manager_names.h"
#include "audio_manager/audio_output_choice.h"
#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "platform_testing/temp_folder.h"
#include "settings/app_settings.h"
#include "sfx/device_control_win32.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_driver.h"
#include "window_engine.h"

using vesk::audio::AudioDevice;
using vesk::qt::AudioManagerController;

namespace AudioManagerNames = vesk::qt::AudioManagerNames;

namespace {

// Holds one player on temporary show and settings folders. Tests set the player's state first and
// then open a window on it, because the window takes its starting values from the player.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest()
        : player_(vesk::shell_test::OpenProductInterface(show_.Path(), settingsFolder_.Path()))
    {
    }

    // Objects waiting for deferred deletion are deleted here, while the engine and the player
    // still exist: members are destroyed only after this body has run.
    ~AudioManagerTest() override
    {
        vesk::audio::ClearFakeOutputDevicesForTesting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The devices are injected before the controller is built, so the window's entries come from
    // them and not from the machine. The caller owns the controller.
    std::unique_ptr<AudioManagerController> OpenWindow(std::vector<AudioDevice> devices)
    {
        vesk::audio::SetFakeOutputDevicesForTesting(std::move(devices));
        return std::make_unique<AudioManagerController>(engine_.Get(), player_, nullptr);
    }

    // The order of these members matters. The player is built from the paths of both folders, so
    // they must be declared before it; they are then also removed after it is gone.
    vesk::shell_test::WindowEngine engine_;
    vesk::shell_test::ShowFolder show_;
    vesk::fixtures::TempFolder settingsFolder_;
    std::shared_ptr<Interface> player_;
};

TEST_F(AudioManagerTest, EntriesStandForTheDevicesAndDefaultForAnythingElse)
{
    const std::vector<AudioDevice> stage{{"Stage Left", "sl"}, {"Stage Right", "sr"}};
    const std::vector<AudioDevice> twins{{"Desk A", "desk"}, {"Monitor", "mon"}, {"Desk B", "desk"}};
    // One round trip: the player's device and the device list go in, the entries and the selected
    // index are checked, and after OK the id of the chosen device comes out.
    struct Case {
        const char* what;
        std::vector<AudioDevice> devices;
        std::string playerDevice;
        QStringList entries;
        int selected;
        // The entry the user leaves chosen at OK; -1 keeps the selected one.
        int chosen;
        QString chosenDevice;
    };
    const QStringList stageEntries{"(default)", "Stage Left", "Stage Right"};
    const QStringList twinEntries{"(default)", "Desk A", "Monitor", "Desk B"};
    // Entry 0 is the default device and has an empty id; entry i stands for device i - 1, so
    // choosing 1 gives "sl". When two devices share an id the last one is selected, hence 3 for
    // "desk". An unlisted "hw:9" selects entry 0, and OK then gives the empty id, not "hw:9".
    // Index 3 with only two devices also falls back to the default.
    const std::vector<Case> cases{
        {"no devices", {}, "", {"(default)"}, 0, -1, ""},
        {"player on the default device", stage, "", stageEntries, 0, -1, ""},
        {"player on a listed device", stage, "sr", stageEntries, 2, -1, "sr"},
        {"player on an unlisted device", stage, "hw:9", stageEntries, 0, -1, ""},
        {"two devices with one id", twins, "desk", twinEntries, 3, -1, "desk"},
        {"another device chosen", stage, "sr", stageEntries, 2, 1, "sl"},
        {"default chosen", stage, "sr", stageEntries, 2, 0, ""},
        {"an entry beyond the list", stage, "sl", stageEntries, 1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player_->SetOutputDeviceUid(c.playerDevice.c_str());
        const auto controller = OpenWindow(c.devices);
        QObject* window = controller->GetQmlObject();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->property(AudioManagerNames::kOutputDeviceModel).toStringList(), c.entries);
        EXPECT_EQ(window->property(AudioManagerNames::kOutputDeviceIndex).toInt(), c.selected);
        // Zero is a real choice, the default device, so only negative values mean that the
        // selection is left alone.
        if (c.chosen >= 0)
            window->setProperty(AudioManagerNames::kOutputDeviceIndex, c.chosen);

        // OK is what turns the window's properties into the chosen values, so they are read only
        // afterwards.
        controller->onOkayClicked_();
        EXPECT_EQ(controller->GetChosenDeviceUid(), c.chosenDevice);
    }
}

TEST_F(AudioManagerTest, VolumePassesThroughTheWindowUnchangedDownToSilence)
{
    struct Case {
        double playerVolume;
        double sliderPosition;
        double chosenVolume;
    };
    // The slider position is exp(dB / 25), with dB = 20 * log10(volume). A volume of 0.5 is about
    // -6.02 dB, which gives exp(-0.241), about 0.786. A volume of 1e-5 is -100 dB and shows at
    // exp(-4), about 0.018, yet OK turns it into silence.
    const std::vector<Case> cases{
        {1.0, 1.0, 1.0},
        {0.5, std::exp(20.0 * std::log10(0.5) / 25.0), 0.5},
        // -80 dB, the slider's lowest position.
        {1e-4, 0.04076220398, 1e-4},
        // Beyond the slider's range: kept, not raised to its lowest position.
        {1e-5, std::exp(-100.0 / 25.0), 0.0},
        {0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerVolume);
        // Set before the window opens, as the slider takes its position from the player at that
        // point.
        player_->SetVolume(c.playerVolume, vesk_audio::kUserVolume);
        const auto controller = OpenWindow({});
        EXPECT_NEAR(controller->GetQmlObject()->property(AudioManagerNames::kOutputVolume).toDouble(),
                    c.sliderPosition, 1e-9);
        controller->onOkayClicked_();
        // Silence has to be exactly zero. Other volumes are compared relative to their size, so
        // that 1e-4 is held to the same precision as 1.0.
        if (c.chosenVolume == 0.0)
            EXPECT_EQ(controller->GetChosenVolume(), 0.0);
        else
            EXPECT_NEAR(controller->GetChosenVolume(), c.chosenVolume, c.chosenVolume * 1e-9);
    }
    // The limit for silence is 2e-5 and belongs to the audible side: the value itself passes
    // through unchanged, and anything below it becomes zero.
    EXPECT_EQ(vesk::qt::ChosenLinearVolume(1.99e-5), 0.0);
    EXPECT_EQ(vesk::qt::ChosenLinearVolume(2e-5), 2e-5);
}

TEST_F(AudioManagerTest, OkInTheWindowFromTheMenuStopsAppliesAndStoresTheChoice)
{
    vesk::ProductConstants constants = vesk::qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    constants.showAudioManager = true;
    vesk::shell_test::TestPlayerFactory factory(constants);
    // Injected before the main window exists, so that whatever it opens sees these two devices.
    vesk::audio::SetFakeOutputDevicesForTesting({{"Stage Left", "sl"}, {"Stage Right", "sr"}});
    auto main = std::make_unique<vesk::qt::MusicalMainController>(engine_.Get(), &factory,
                                                                  QString::fromStdString(show_.Path()));
    // Holding the player here keeps it alive when the main controller is destroyed further down.
    const std::shared_ptr<Interface> player = main->GetPlayer();
    player->Play();
    ASSERT_TRUE(player->GetIsPlaying());

    QQuickWindow* window = window_driver::OpenFromMenu(main->GetQmlObject(), "audioManagerClicked",
                                                       QStringLiteral("Audio Manager"));
    ASSERT_NE(window, nullptr);
    // Entry 0 is the default, so 2 is the second device, "sr".
    window->setProperty(AudioManagerNames::kOutputDeviceIndex, 2);
    // -6 dB.
    window->setProperty(AudioManagerNames::kOutputVolume, std::exp(-6.0 / 25.0));
    // Enter in the device box is OK.
    window->requestActivate();
    // Activation is asynchronous, and a key sent before the window has focus could miss the device
    // box.
    ASSERT_TRUE(QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }));
    QTest::keyClick(window, Qt::Key_Return);

    // OK hides the window at once, but the window object must still exist here, since the pointer
    // is used after the key press.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(player->GetIsPlaying());
    EXPECT_EQ(player->GetOutputDeviceUid(), "sr");
    // The slider stood at exp(-6 / 25), about 0.787, which is a linear volume of 10^(-0.3), about
    // 0.501. The player and the settings file must both hold the linear volume, not the slider
    // position.
    const double minus6Db = std::pow(10.0, -6.0 / 20.0);
    EXPECT_NEAR(player->GetVolume(), minus6Db, 1e-9);

    const QString settingsPath = QDir(factory.GetPlayerFolder()).filePath(vesk::AppSettings::fileName);
    // The main controller goes first, so the file is read only once the window and its controller
    // are finished with it.
    main.reset();
    QSettings stored(settingsPath, QSettings::IniFormat);
    EXPECT_EQ(stored.value("defaultOutputDeviceString").toString(), "sr");
    EXPECT_NEAR(stored.value("defaultVolume").toDouble(), minus6Db, 1e-9);
}

} // namespace

// A window manager fixes a window's size when it maps it, before its first layout pass, and answers
// a later resize with that size: the window must be mapped tall enough for its buttons.
TEST_F(AudioManagerTest, OpensTallEnoughForItsButtonsUnderAWindowManager)
{
    const auto controller = OpenWindow({{"Stage Left", "sl"}});
    auto* window = qobject_cast<QQuickWindow*>(controller->GetQmlObject());
    ASSERT_NE(window, nullptr);
    // Taken before the window is shown: this is the size a window manager would hold it to.
    const QSize mapped = window->size();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Plays the window manager's part by forcing the window back to the size it was mapped with.
    window->resize(mapped);
    // The buttons have their final place only after the layout pass, so measuring them earlier
    // would prove nothing.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(window));

    auto* buttons = window->findChild<QQuickItem*>(QStringLiteral("editButtons"));
    ASSERT_NE(buttons, nullptr);
    // The lower edge of the buttons, in window coordinates, must not lie below the window's own
    // lower edge.
    EXPECT_LE(buttons->mapToScene(QPointF(0, buttons->height())).y(), window->height());
    EXPECT_EQ(window->minimumHeight(), window->height());
}
