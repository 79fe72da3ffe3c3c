#pragma once

#include <QHostAddress>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "main_window/musical_main_controller.h"
#include "platform_testing/temp_folder.h"
#include "test_player_factory.h"
#include "window_engine.h"

class Interface;
class MidiPlayer;

namespace vesk::osc_test {

// A free UDP port on this machine, found by binding port 0.
std::uint16_t FreeUdpPort();

// Titles of the message windows on screen.
std::vector<std::string> ShownDialogTitles();

// The main window with OSC switched on, over a copy of the demo show on the product's player
// (manual clock, MIDI recorded). The OSC settings file names the listening port before the window
// opens.
class OscWindowTest : public ::testing::Test {
protected:
    ~OscWindowTest() override;

    // Opens the window with OSC listening on the port (a free one by default).
    qt::MusicalMainController& Open(std::int32_t listenPort = FreeUdpPort());

    qt::MusicalMainController& Controller() { return *controller_; }
    Interface& Player();
    MidiPlayer& Midi();
    std::uint16_t ListenPort() const { return listenPort_; }

    // One command to the window's OSC port, as a peer sends it.
    void Send(const QString& command);
    // Points the show's network destination "N1" (the target of song 4's cue) at 127.0.0.1:port.
    void RouteCuesTo(std::uint16_t port);
    // Plays song 4 from its start past its OSC cue, handing the cue to the window unseen: the
    // event loop has not run since.
    void PlayPastTheCue();

private:
    shell_test::WindowEngine engine_;
    fixtures::TempFolder showParent_;
    std::unique_ptr<shell_test::TestPlayerFactory> factory_;
    std::unique_ptr<qt::MusicalMainController> controller_;
    std::uint16_t listenPort_ = 0;
};

} // namespace vesk::osc_test
