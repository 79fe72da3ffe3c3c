#pragma once

#include <QQmlEngine>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main_window/musical_main_controller.h"
#include "recording_player_factory.h"
#include "show_fixture.h"

namespace vesk::shell_test {

// The main window over a two-song show, its player a recording one.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    qt::MusicalMainController& Controller() { return *controller_; }
    QObject* Window() const { return controller_->GetQmlObject(); }
    RecordingPlayer& Player() const { return factory_.LastPlayer()->PlayerDouble(); }
    RecordingPlayerFactory& Factory() { return factory_; }
    std::vector<std::string> Calls() const { return Player().Record().Calls(); }
    // Destroys the controller, and with it the window and the player.
    void CloseWindow();

    // Waits until the window property holds the value; false after a few seconds.
    bool WaitForProperty(const char* name, const QVariant& expected);
    // Waits until every report sent on the GUI channel so far has reached the window, which takes
    // them within a frame: wait for what they change.
    void DeliverReports();

private:
    ShowFolder show_;
    QQmlEngine engine_;
    RecordingPlayerFactory factory_;
    std::unique_ptr<qt::MusicalMainController> controller_;
};

} // namespace vesk::shell_test
