// Bursts of song changes through the window's own entry points, a learned MIDI command on a
// virtual MIDI input and OSC over UDP, with the product's player: every command changes the song,
// in order, and the window follows the whole burst with one update that shows the last song.

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHostAddress>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controller/edit_controller.h"
#include "controller/edit_panel_names.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "mixer/mixer_model.h"
#include "mixer/mixer_section_item.h"
#include "mixer/mixer_tracks_model.h"
#include "model/edit_model.h"
#include "platform_testing/capturing_observer.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "vesk_core/event_observer.h"
#include "vesk_core/gui_dispatcher.h"
#include "vesk_midi/virtual_ports.h"
#include "vesk_osc/OscSettings.h"
#include "vesk_osc/OscUdpClient.h"

namespace vesk::shell_test {
namespace EditPanelNames = vesk::qt::EditPanelNames;

namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kNextSongNote = 60;
constexpr std::uint8_t kPreviousSongNote = 61;
constexpr std::uint8_t kNextSongCommand = 3;
constexpr std::uint8_t kPreviousSongCommand = 4;
constexpr int kCommandTimeoutMs = 10000;

// The fixture's two songs and an "Encore" with a track of its own.
fixtures::ShowBuilder ThreeSongShow()
{
    fixtures::ShowBuilder builder = TwoSongShow();
    builder.AddSong("3", "Encore")
        .Meter(0, 4, 4)
        .Tempo(0, 90)
        .Bars(2)
        .Page(0, 3)
        .Track({.channel = 1, .name = "Strings"})
        .Note(0, 1, 64, 80, 480);
    return builder;
}

// Holds the GUI channel's thread at a report the window does not take, so that reports sent
// meanwhile wait in the channel, as behind a GUI thread that is busy.
class ChannelGate {
public:
    ChannelGate()
    {
        observer_.SetCallbackFunc(
            [](int, int, const char*, void* gate) { static_cast<ChannelGate*>(gate)->Hold_(); }, this);
        observer_.RegisterNoNextSong(0);
        notify::guiDispatcher.SendNoNextSong();
    }
    ~ChannelGate() { Open(); }
    void Open()
    {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    void Hold_()
    {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }

    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    notify::EventObserver observer_;
};

std::uint16_t FreeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// The main window over the three songs with OSC listening and Next and Previous Song learned on
// two notes of a virtual MIDI input.
class SongChangeBurstTest : public ::testing::Test {
protected:
    SongChangeBurstTest()
    {
        vesk_midi::testing::SetVirtualSources({"Burst Pad"});
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        EXPECT_TRUE(osc::OscSettings(true, port_)
                        .Save(osc::OscSettings::PathIn(factory_.GetPlayerFolder().toStdString())));
        controller_ = std::make_unique<qt::MusicalMainController>(&engine_, &factory_,
                                                                  QString::fromStdString(show_.Path()));
        Player().SetMidiCommand(kNextSongCommand, 0x90, 0, kNextSongNote);
        Player().SetMidiCommand(kPreviousSongCommand, 0x90, 0, kPreviousSongNote);
        Player().SetMidiSource(0);
        EXPECT_TRUE(WindowShows("1", "Overture", "Piano"));
        loads_.Clear();
        factory_.made = 0;
    }
    ~SongChangeBurstTest() override
    {
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vesk_midi::testing::SetVirtualSources({});
    }

    Interface& Player() { return *controller_->GetPlayer(); }

    // The marker list's model, which the edit panel builds anew at each song the window takes.
    QAbstractItemModel* MarkerListModel() const
    {
        auto* panel = controller_->GetQmlObject()->property("editPanelControl").value<QObject*>();
        auto* list = panel->property(EditPanelNames::kMarkerListControl).value<QObject*>();
        return list->property("model").value<QAbstractItemModel*>();
    }

    // Every song the player loaded since the window opened, in order.
    std::vector<std::string> LoadedSongs() const
    {
        std::vector<std::string> songs;
        for (const fixtures::Report& report : loads_.ReportsWithCode(fixtures::SongLoaded))
            songs.push_back(report.text);
        return songs;
    }

    // Waits until the banner, the editing views and the mixer show the song, the mixer by the
    // track that only that song has.
    bool WindowShows(const std::string& song, const QString& title, const QString& track)
    {
        const auto shows = [&] {
            const std::vector<QString> tracks = MixerTracks();
            return controller_->GetQmlObject()->property("songTitle").toString() == title &&
                   controller_->GetEditController()->GetEditModel()->GetCurrentSong() == song &&
                   std::find(tracks.begin(), tracks.end(), track) != tracks.end();
        };
        if (QTest::qWaitFor(shows, kCommandTimeoutMs))
            return true;
        ADD_FAILURE() << "The window shows \""
                      << controller_->GetQmlObject()->property("songTitle").toString().toStdString()
                      << "\", song " << controller_->GetEditController()->GetEditModel()->GetCurrentSong()
                      << " and " << MixerTracks().size() << " mixer tracks";
        return false;
    }

    void SendOsc(const QString& command)
    {
        osc::OscUdpClient client;
        ASSERT_TRUE(client.send(command, QHostAddress::LocalHost, port_));
    }

    // From song 1: Next and Previous in turn, then Next twice, so that every command changes the
    // song and the last one lands on song 3.
    static std::vector<std::string> BurstSongs()
    {
        std::vector<std::string> songs;
        for (int i = 0; i < 20; ++i)
            songs.push_back(i % 2 == 0 ? "2" : "1");
        songs.push_back("2");
        songs.push_back("3");
        return songs;
    }

    fixtures::CapturingObserver loads_;
    MixerCountingFactory factory_{/*oscEnable=*/true};

private:
    std::vector<QString> MixerTracks() const
    {
        auto* view = controller_->GetQmlObject()->property("mixerControl").value<QObject*>();
        auto* model = qobject_cast<qt::MixerModel*>(view->property("mixerModel").value<QObject*>());
        std::vector<QString> names;
        for (int section = 0; model != nullptr && section < model->rowCount(); ++section) {
            const qt::MixerTracksModel* tracks = model->SectionAt(section)->tracksModel();
            for (int row = 0; row < tracks->rowCount(); ++row)
                names.push_back(tracks->TrackAt(row)->name);
        }
        return names;
    }

    ShowFolder show_{ThreeSongShow()};
    QQmlEngine engine_;
    std::uint16_t port_ = FreeUdpPort();
    std::unique_ptr<qt::MusicalMainController> controller_;
};

TEST_F(SongChangeBurstTest, LearnedMidiCommandBurstIsOneWindowUpdateOnTheLastSong)
{
    QSignalSpy listRebuilds(MarkerListModel(), &QAbstractItemModel::modelReset);
    // The GUI thread runs no event loop until the input thread has acted on every message.
    const std::vector<std::string> expected = BurstSongs();
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        vesk_midi::testing::InjectMessage(0, 0x90, i % 2 == 0 ? kNextSongNote : kPreviousSongNote, 100);
    vesk_midi::testing::InjectMessage(0, 0x90, kNextSongNote, 100);
    ASSERT_TRUE(vesk_midi::testing::WaitForIdle(std::chrono::milliseconds(kCommandTimeoutMs)));
    notify::GuiDispatcherFlushForTesting();

    EXPECT_EQ(LoadedSongs(), expected);
    EXPECT_TRUE(WindowShows("3", "Encore", "Strings"));
    EXPECT_EQ(listRebuilds.count(), 1);
    EXPECT_EQ(factory_.made, 1);
}

TEST_F(SongChangeBurstTest, OscBurstIsOneWindowUpdateOnTheLastSong)
{
    QSignalSpy listRebuilds(MarkerListModel(), &QAbstractItemModel::modelReset);
    const std::vector<std::string> expected = BurstSongs();
    {
        // The window handles the commands on its own thread; their reports wait behind the gate
        // until the last command has acted.
        ChannelGate gate;
        for (const std::string& song : expected)
            SendOsc(QStringLiteral("/vesk/song/%1/play").arg(QString::fromStdString(song)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Player().GetCurrentSongNumber() == "3"; }, kCommandTimeoutMs));
        gate.Open();
        notify::GuiDispatcherFlushForTesting();
    }

    EXPECT_EQ(LoadedSongs(), expected);
    EXPECT_TRUE(WindowShows("3", "Encore", "Strings"));
    EXPECT_EQ(listRebuilds.count(), 1);
    EXPECT_EQ(factory_.made, 1);
}

} // namespace
} // namespace vesk::shell_test
