#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CueHandOver.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "player_chain/quenta2_interface.h"
#include "sequencer/recording_sink.h"
#include "vesk_core/events.h"
#include "vesk_osc/OscEncoder.h"
#include "vesk_osc_player/VeskPlayerOscCallback.h"

namespace {

using vesk::VeskPlayerOscCallback;
using vesk::fixtures::NetworkSpec;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;

constexpr int kWaitMs = 5000;

// A UDP socket on 127.0.0.1 that keeps what arrives, with the time since it was made.
class Listener {
public:
    struct Arrival {
        QByteArray datagram;
        qint64 elapsedMs = 0;
    };

    Listener()
    {
        socket_.bind(QHostAddress::LocalHost, 0);
        clock_.start();
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                QByteArray datagram(static_cast<int>(socket_.pendingDatagramSize()), '\0');
                socket_.readDatagram(datagram.data(), datagram.size());
                arrivals_.push_back({datagram, clock_.elapsed()});
            }
        });
    }

    std::uint16_t Port() const { return socket_.localPort(); }
    void RestartClock() { clock_.restart(); }
    bool HasWaiting() const { return socket_.hasPendingDatagrams(); }
    // Waits until count datagrams have arrived, then returns every one so far.
    std::vector<Arrival> WaitFor(std::size_t count)
    {
        static_cast<void>(QTest::qWaitFor([&] { return arrivals_.size() >= count; }, kWaitMs));
        return arrivals_;
    }
    std::vector<Arrival> Take() { return std::exchange(arrivals_, {}); }

private:
    QUdpSocket socket_;
    QElapsedTimer clock_;
    std::vector<Arrival> arrivals_;
};

std::vector<QByteArray> Datagrams(const std::vector<Listener::Arrival>& arrivals)
{
    std::vector<QByteArray> datagrams;
    for (const Listener::Arrival& arrival : arrivals)
        datagrams.push_back(arrival.datagram);
    return datagrams;
}

QByteArray Encoded(const char* command)
{
    return vesk::osc::EncodeOscCommand(QString::fromUtf8(command));
}

CL::Osc Cue(const std::string& message, const std::string& networkId, uint32_t tick = 0)
{
    return CL::Osc(tick, "O1", CL::OscProperties(message, networkId));
}

// One song of four 4/4 bars with an OSC cue in bar 2 for the destination "Desk"; destinations
// "Desk" (the desk listener) and "Unset" (port 0). The product interface runs on
// the manual clock with the cue sender installed; unresolved cues go to the "own" listener.
class CueSenderFixture : public ::testing::Test {
protected:
    CueSenderFixture()
    {
        ShowBuilder builder("Customer", "Cue Show");
        vesk::fixtures::SongBuilder& song = builder.AddSong("1", "Overture");
        song.Meter(0, 4, 4).Tempo(0, 120).Bars(4);
        song.Event(Cue("/go 1", "Desk", song.BarTick(2)));
        builder.Network(NetworkSpec{.name = "Desk", .id = "Desk", .port = desk_.Port()});
        builder.Network(NetworkSpec{.name = "Unset", .id = "Unset", .port = 0});
        builder.WriteTo(show_.Path());

        sender_ = std::make_shared<VeskPlayerOscCallback>(1);
        MidiPlayerOptions options;
        options.manualClock = true;
        options.sink = std::make_shared<sequencer::RecordingSink>();
        product_ = std::make_shared<vesk::Quenta2Interface>(show_.Path(), settings_.Path(), sender_, options);
        product_->SetOscControlDefaultPort(own_.Port());
        sender_->SetInterface(product_);
    }

    ~CueSenderFixture() override
    {
        if (sender_)
            sender_->ClearInterface();
        product_.reset();
    }

    std::string FallbackLine(const std::string& reason) const
    {
        return "Unable to fully configure OSC Send command: " + reason +
               ". Using default values of localhost:" + std::to_string(own_.Port()) + "\n";
    }

    Listener desk_;
    Listener own_;
    TempFolder show_;
    TempFolder settings_;
    std::shared_ptr<VeskPlayerOscCallback> sender_;
    std::shared_ptr<vesk::Quenta2Interface> product_;
};

TEST_F(CueSenderFixture, CuesPassedInPlaybackReachTheGuiThreadAndGoToTheirDestination)
{
    QObject receiver;
    std::vector<bool> onGuiThread;
    QObject::connect(sender_.get(), &VeskPlayerOscCallback::enqueueOscCommand, &receiver,
                     [&](const CL::Osc& cue, std::uint32_t delay) {
                         onGuiThread.push_back(QThread::currentThread() ==
                                               QCoreApplication::instance()->thread());
                         sender_->ExecuteEvent(cue, delay);
                     });
    QSignalSpy sent(sender_.get(), &VeskPlayerOscCallback::OutgoingNotification);

    product_->Play();
    std::thread playback([this] { product_->GetMidiPlayer().AdvanceTicks(2400); });
    playback.join();

    EXPECT_EQ(Datagrams(desk_.WaitFor(1)), std::vector<QByteArray>{Encoded("/go 1")});
    EXPECT_EQ(onGuiThread, std::vector<bool>{true});
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent.count() >= 1; }, kWaitMs));
    EXPECT_EQ(sent.count(), 1);
    EXPECT_TRUE(own_.Take().empty());
}

TEST(CueHandOver, CuesReachTheGuiThreadInOrderAndOnesThatCannotBeTakenAreNamedOnStderr)
{
    using vesk::CueHandOver;
    struct Case {
        const char* what;
        std::vector<CL::Osc> cues;
        std::vector<std::string> received; // commands, in order
        std::string stderrText;
    };
    const std::string longCommand = "/long " + std::string(CueHandOver::kTextCapacity, 'x');
    std::vector<CL::Osc> overflow;
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < CueHandOver::kRecords + 2; ++i) {
        overflow.push_back(Cue("/cue " + std::to_string(i), "Desk", static_cast<uint32_t>(i)));
        if (i < CueHandOver::kRecords)
            taken.push_back("/cue " + std::to_string(i));
    }
    const std::vector<Case> cases = {
        {"in order",
         {Cue("/a", "Desk", 10), Cue("/b 1 2.5", "", 10), Cue("/c", "Desk", 20)},
         {"/a", "/b 1 2.5", "/c"},
         ""},
        {"a command too long for its record",
         {Cue("/before", "Desk"), Cue(longCommand, "Desk", 480), Cue("/after", "Desk")},
         {"/before", "/after"},
         "OSC cue at tick 480 (\"" + longCommand.substr(0, CueHandOver::kReportedCommand) +
             "...\") was not sent: its destination and command take more than 1008 bytes\n"},
        {"more than the hand-over holds", overflow, taken,
         "2 OSC cues were not sent: more than 128 waited for the GUI thread\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VeskPlayerOscCallback sender(1);
        std::vector<std::string> received;
        QObject::connect(&sender, &VeskPlayerOscCallback::enqueueOscCommand, &sender,
                         [&](const CL::Osc& cue, std::uint32_t delay) {
                             received.push_back(cue.osc_properties().Message());
                             EXPECT_EQ(delay, 7u);
                         });
        // As the playback thread hands them over, while the GUI thread is busy.
        std::thread playback([&] {
            for (const CL::Osc& cue : c.cues)
                sender.EnqueueEvent(cue, 7);
        });
        playback.join();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() >= c.received.size(); }, kWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);
        EXPECT_EQ(received, c.received);
    }
}

TEST_F(CueSenderFixture, ACueGoesOutOnlyWhilePlayingAndAnUnresolvedOneGoesToTheOwnPort)
{
    enum class State { Playing, Paused, Stopped, NoPlayer };
    struct Case {
        const char* what;
        State state;
        CL::Osc cue;
        std::vector<QByteArray> atDesk;
        std::vector<QByteArray> atOwnPort;
        std::string stderrText;
    };
    const std::vector<Case> cases = {
        {"resolved",
         State::Playing,
         Cue("/vesk/song/2/play", "Desk"),
         {Encoded("/vesk/song/2/play")},
         {},
         ""},
        {"deleted destination",
         State::Playing,
         Cue("/cue 1", ""),
         {},
         {Encoded("/cue 1")},
         FallbackLine("No such network ID")},
        {"port 0",
         State::Playing,
         Cue("/cue 2", "Unset"),
         {},
         {Encoded("/cue 2")},
         FallbackLine("Port 0 is outside 1 to 65535")},
        {"blank text", State::Playing, Cue("   ", "Desk"), {}, {}, ""},
        {"paused", State::Paused, Cue("/cue 3", "Desk"), {}, {}, ""},
        {"stopped", State::Stopped, Cue("/cue 4", "Desk"), {}, {}, ""},
        {"no player", State::NoPlayer, Cue("/cue 5", "Desk"), {}, {Encoded("/cue 5")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        product_->Stop();
        sender_->SetInterface(product_);
        if (c.state == State::Playing || c.state == State::Paused)
            product_->Play();
        if (c.state == State::Paused)
            product_->Pause(false);
        if (c.state == State::NoPlayer)
            sender_->ClearInterface();
        QSignalSpy sent(sender_.get(), &VeskPlayerOscCallback::OutgoingNotification);

        testing::internal::CaptureStderr();
        sender_->ExecuteEvent(c.cue, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);

        // A cue to the desk sent after it shows when everything before it is through.
        sender_->SetInterface(product_);
        product_->Play();
        sender_->ExecuteEvent(Cue("/sentinel", "Desk"), 0);
        std::vector<QByteArray> expectedAtDesk = c.atDesk;
        expectedAtDesk.push_back(Encoded("/sentinel"));
        const std::vector<QByteArray> atDesk = Datagrams(desk_.WaitFor(expectedAtDesk.size()));
        EXPECT_TRUE(
            std::is_permutation(atDesk.begin(), atDesk.end(), expectedAtDesk.begin(), expectedAtDesk.end()))
            << atDesk.size();
        EXPECT_EQ(Datagrams(own_.WaitFor(c.atOwnPort.size())), c.atOwnPort);
        const int sends = static_cast<int>(expectedAtDesk.size() + c.atOwnPort.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent.count() >= sends; }, kWaitMs));
        EXPECT_EQ(sent.count(), static_cast<int>(atDesk.size() + c.atOwnPort.size()));
        desk_.Take();
        own_.Take();
    }
}

TEST_F(CueSenderFixture, EachCueWaitsItsDelayAndANinthWaitsForAFreeSendThread)
{
    constexpr int kDelayMs = 200;
    product_->Play();
    desk_.RestartClock();
    for (int i = 1; i <= 9; ++i)
        sender_->ExecuteEvent(Cue("/cue " + std::to_string(i), "Desk"), kDelayMs);

    std::map<QByteArray, qint64> arrivedAt;
    for (const Listener::Arrival& arrival : desk_.WaitFor(9))
        arrivedAt[arrival.datagram] = arrival.elapsedMs;
    ASSERT_EQ(arrivedAt.size(), 9u);
    for (int i = 1; i <= 8; ++i)
        EXPECT_GE(arrivedAt[Encoded(("/cue " + std::to_string(i)).c_str())], kDelayMs) << i;
    EXPECT_GE(arrivedAt[Encoded("/cue 9")], 2 * kDelayMs);
}

TEST_F(CueSenderFixture, DestroyingTheSenderLeavesItsWaitingCuesToGoOutLater)
{
    product_->Play();
    QObject receiver;
    int notified = 0;
    QObject::connect(sender_.get(), &VeskPlayerOscCallback::OutgoingNotification, &receiver,
                     [&] { ++notified; });
    sender_->ExecuteEvent(Cue("/late", "Desk"), 1000);

    sender_->ClearInterface();
    product_.reset();
    sender_.reset();
    EXPECT_FALSE(desk_.HasWaiting()) << "the destructor waited for the cue";

    EXPECT_EQ(Datagrams(desk_.WaitFor(1)), std::vector<QByteArray>{Encoded("/late")});
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 0);
}

} // namespace
