/*
 * Sets up a real main window around a private copy of the demo show and gives the tests ways to
 * drive it. Open must come first: it writes the OSC settings, builds the controller and remembers
 * the port that Send aims at. The other members reach the player through that controller.
 * PlayPastTheCue moves playback on by hand instead of waiting for real time.
 */
#include "osc_window_fixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QUdpSocket>
#include <QWindow>

#include <filesystem>

#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "player_chain/midi_interface.h"
#include "vesk_core/editor.h"
#include "vesk_osc/OscSettings.h"
#include "vesk_osc/OscUdpClient.h"

namespace vesk::osc_test {

namespace {

const std::string kShowFolderName = "Lantern Players-The Lantern Fair";
constexpr std::uint32_t kAdvanceTicks = 240;

ProductConstants OscOn()
{
    ProductConstants constants = qt::QuentaPlayerFactory::Constants();
    constants.oscEnable = true;
    constants.showRehearsalNotice = false;
    return constants;
}

} // namespace

std::uint16_t FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

std::vector<std::string> ShownDialogTitles()
{
    std::vector<std::string> titles;
    // Any window may be visible; only those that have a showCheckbox property are counted as
    // dialogs.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            titles.push_back(window->property("title").toString().toStdString());
    return titles;
}

OscWindowTest::~OscWindowTest()
{
    // The controller holds plain pointers to the engine and the factory, so it goes first. Objects
    // it passed to deleteLater are then deleted here, as no event loop may run again to do it.
    controller_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qt::MusicalMainController& OscWindowTest::Open(std::int32_t listenPort)
{
    const std::filesystem::path show = std::filesystem::path(showParent_.Path()) / kShowFolderName;
    // Works on a copy, so edits such as RouteCuesTo stay out of the demo show.
    std::filesystem::copy(VESK_DEMO_SHOW_DIR, show, std::filesystem::copy_options::recursive);
    factory_ = std::make_unique<shell_test::TestPlayerFactory>(OscOn());
    const osc::OscSettings settings(true, listenPort);
    // Saved before the controller is built, because the port reaches it only through this file.
    EXPECT_TRUE(settings.Save(osc::OscSettings::PathIn(factory_->GetPlayerFolder().toStdString())));
    // The cast wraps values outside 16 bits, 65536 to 0 for example, but the settings above keep
    // the full number.
    listenPort_ = static_cast<std::uint16_t>(listenPort);
    controller_ = std::make_unique<qt::MusicalMainController>(engine_.Get(), factory_.get(),
                                                              QString::fromStdString(show.string()));
    return *controller_;
}

Interface& OscWindowTest::Player()
{
    return *controller_->GetPlayer();
}

MidiPlayer& OscWindowTest::Midi()
{
    return dynamic_cast<MidiInterface&>(Player()).GetMidiPlayer();
}

void OscWindowTest::Send(const QString& command)
{
    osc::OscUdpClient client;
    ASSERT_TRUE(client.send(command, QHostAddress::LocalHost, listenPort_));
}

void OscWindowTest::RouteCuesTo(std::uint16_t port)
{
    Player().GetChangeLogEditor()->UpdateNetworks(
        {CL::NetworkPath("Lighting Desk", "N1", "127.0.0.1", port, 0)});
}

void OscWindowTest::PlayPastTheCue()
{
    Player().LoadSong("4");
    const CL::SongLog* log = Player().GetSongLog();
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->GetOscs().size(), 1u);
    const std::uint32_t cueTick = log->GetOscs().begin()->start();
    Controller().Play_();
    // Goes on while the position equals the cue's tick, since the cue has to be passed: from 0
    // with a cue at 480, it stops at 720. The playing check ends the loop if the song finishes
    // first, which the assertion below then reports.
    while (Midi().GetPosition() <= cueTick && Player().GetIsPlaying())
        Midi().AdvanceTicks(kAdvanceTicks);
    ASSERT_GT(Midi().GetPosition(), cueTick);
}

} // namespace vesk::osc_test
