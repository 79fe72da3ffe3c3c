// The playback thread allocates and frees nothing once warmed up: this program counts every
// allocation and release the "MidiPlayback" thread makes, in every form (counted_allocations.h),
// while playback runs over vamp, repeat, caesura, tempo change and OSC cues, on through an attacca
// into the next song and to that song's end, with the program's own OSC cue sender taking the
// cues to the GUI thread and sending them.
#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "counted_allocations.h"
#include "midi_player_fixture.h"
#include "player_state.h"
#include "sequencer/midi_sink.h"
#include "show_control.h"
#include "vesk_core/events.h"
#include "vesk_osc_player/VeskPlayerOscCallback.h"

namespace midi_player_test {
namespace {

constexpr int kWaitMs = 10000;

// Takes each message and forgets it.
class DiscardingSink : public sequencer::MidiSink {
public:
    void Send(const uint8_t*, size_t, sequencer::PlaybackClock::time_point) override { ++sent; }
    std::atomic<long> sent{0};
};

// Where the sender's datagrams arrive.
class CueListener {
public:
    CueListener()
    {
        socket_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                socket_.receiveDatagram();
                ++received;
            }
        });
    }
    std::uint16_t Port() const { return socket_.localPort(); }
    int received = 0;

private:
    QUdpSocket socket_;
};

bool WaitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}

constexpr uint32_t kCaesura = 2400;
// The cues' texts are longer than a string keeps inside itself, so that a copy of one allocates.
// No destination has this id: the cues go to the sender's default port.
constexpr const char* kNetworkId = "the-sound-desk-network-id";
// "b" lies in the vamp and goes out on each of its three passes.
constexpr int kCuesPerPass = 7;

// From the first song's start: three vamp passes, two repeat passes, OSC cues, a caesura released
// by Play, on over the tempo change and through the attacca into the next song, which stops at its
// end (the song after it is loaded then); then the first song is loaded again.
void PlayThroughTheFlow(MidiPlayer& player)
{
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.GetPlayerState() == PlayerState::Paused; }));
    ASSERT_EQ(player.GetPosition(), kCaesura);
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.GetActiveSongNumberRef().Get() == "3"; }));
    ASSERT_TRUE(player.IsStopped());
    player.LoadSong("1");
}

TEST(PlaybackAllocations, NoneOnThePlaybackThreadAfterWarmUpAcrossAnAttacca)
{
    auto sink = std::make_shared<DiscardingSink>();
    PlayerFixture f(
        [](vesk::fixtures::ShowBuilder& show) {
            show.Song("1")
                .Attacca(1)
                .Event(CL::Vamp(960, 1440, "v", 3))
                .Event(CL::Repeat(1440, 1920, "r", 2))
                .Event(CL::Caesura(kCaesura, "z"))
                .Event(CL::Osc(480, "a", {"/lighting/cue/a/go 1 2.5", kNetworkId}))
                .Event(CL::Osc(1000, "b", {"/lighting/cue/b/go 1 2.5", kNetworkId}))
                .Event(CL::Osc(3000, "c", {"/lighting/cue/c/go 1 2.5", kNetworkId}))
                // Shown when the song ends: a text too long to be kept inside its string.
                .Event(CL::Marker(3600, "The marker shown when the song ends", "m"));
            show.Song("2")
                .Event(CL::Osc(0, "d", {"/lighting/cue/d/go 1 2.5", kNetworkId}))
                .Event(CL::Osc(960, "e", {"/lighting/cue/e/go 1 2.5", kNetworkId}));
            show.AddSong("3", "Three").Meter(0, 4, 4).Tempo(0, 120).Note(0, 0, 72, 90, 240).Bars(1);
        },
        false, sink);
    MidiPlayer& player = f.Player();
    CueListener listener;
    auto sender = std::make_shared<vesk::VeskPlayerOscCallback>(listener.Port());
    // As the main window does while playing: each cue is sent when it reaches the GUI thread.
    int cues = 0;
    QObject::connect(sender.get(), &vesk::VeskPlayerOscCallback::enqueueOscCommand, sender.get(),
                     [&](const CL::Osc& cue, std::uint32_t delay) {
                         ++cues;
                         sender->ExecuteEvent(cue, delay);
                     });
    player.GetShowControl().SetOscCallback(sender);
    player.SetTempoScale(4.0);

    PlayThroughTheFlow(player);
    ASSERT_TRUE(WaitFor([&] { return listener.received == kCuesPerPass; }));
    const long sentInWarmUp = sink->sent;

    counted_allocations::StartCounting("MidiPlayback");
    PlayThroughTheFlow(player);
    counted_allocations::StopCounting();
    ASSERT_TRUE(WaitFor([&] { return listener.received == 2 * kCuesPerPass; }));

    // The measured pass played the same flow as the warm-up.
    EXPECT_GT(sentInWarmUp, 0);
    EXPECT_GE(sink->sent - sentInWarmUp, sentInWarmUp * 9 / 10);
    EXPECT_EQ(cues, 2 * kCuesPerPass);
    EXPECT_EQ(counted_allocations::Allocations(), 0) << counted_allocations::Describe();
    // What a song change replaced is released elsewhere too.
    EXPECT_EQ(counted_allocations::Releases(), 0) << counted_allocations::Describe();
}

} // namespace
} // namespace midi_player_test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
