// The timeline's OSC cues as a peer hears them: song 4's cue at a local UDP listener once playback
// passes it, held while paused, dropped when the song changed, and heard by liblo's oscdump.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interface.h"
#include "osc_window_fixture.h"
#include "vesk_osc/OscDecoder.h"
#include "vesk_osc/OscUdpClient.h"

namespace vesk::osc_test {
namespace {

constexpr int kPatienceMs = 5000;
// How long a test listens for a cue that must not come.
constexpr int kQuietMs = 300;
const std::string kSong4Cue = "/cue/9/go";

// A peer listening on a free port of 127.0.0.1; keeps the addresses of what arrives.
class CueListener {
public:
    CueListener() { socket_.bind(QHostAddress::LocalHost, 0); }
    std::uint16_t Port() const { return socket_.localPort(); }

    // Drains the socket into a list that is never emptied, so the result covers everything since
    // the listener was made, not just what is new.
    std::vector<std::string> Heard()
    {
        while (socket_.hasPendingDatagrams()) {
            QByteArray datagram(static_cast<int>(socket_.pendingDatagramSize()), '\0');
            socket_.readDatagram(datagram.data(), datagram.size());
            std::size_t consumed = 0;
            heard_.push_back(osc::DecodeOscMessage(datagram.constData(), datagram.size(), consumed).address);
        }
        return heard_;
    }

    // `count` is a total, not a number of further cues: after one cue, waiting for 2 asks whether
    // a second follows. The wait also runs the event loop on which the window sends its cues.
    bool HearsWithin(int ms, size_t count)
    {
        return QTest::qWaitFor([&] { return Heard().size() >= count; }, ms);
    }

private:
    QUdpSocket socket_;
    std::vector<std::string> heard_;
};

class OscCuesTest : public OscWindowTest {
protected:
    // Routes the cues before any playback, so that the first one already finds the listener.
    void SetUp() override
    {
        Open();
        RouteCuesTo(listener.Port());
    }

    CueListener listener;
};

TEST_F(OscCuesTest, CueIsHeardOnceWhenPlaybackPassesIt)
{
    PlayPastTheCue();
    ASSERT_TRUE(listener.HearsWithin(kPatienceMs, 1));
    EXPECT_FALSE(listener.HearsWithin(kQuietMs, 2));
    EXPECT_EQ(listener.Heard(), std::vector<std::string>{kSong4Cue});
}

TEST_F(OscCuesTest, CueLeavesAfterItsDelay)
{
    Player().LoadSong("4");
    Controller().Play_();
    const CL::Osc cue = *Player().GetSongLog()->GetOscs().begin();
    constexpr std::uint32_t delayMs = 300;
    // Started before the cue is queued, so the measured time can't come out shorter than the delay
    // because of a late start.
    QElapsedTimer sent;
    sent.start();
    Controller().onEnqueueOscCommand(cue, delayMs);
    ASSERT_TRUE(listener.HearsWithin(kPatienceMs, 1));
    EXPECT_GE(sent.elapsed(), delayMs);
}

TEST_F(OscCuesTest, CueHeldWhilePausedGoesOutOnResume)
{
    PlayPastTheCue();
    // The pause comes before the cue reaches the window.
    Controller().PauseToggle_();
    ASSERT_TRUE(Player().GetIsPaused());
    // Besides proving silence, this wait runs the event loop, so the cue reaches the window and is
    // held while the player is still paused.
    EXPECT_FALSE(listener.HearsWithin(kQuietMs, 1));
    Controller().PauseToggle_();
    ASSERT_TRUE(listener.HearsWithin(kPatienceMs, 1));
    EXPECT_FALSE(listener.HearsWithin(kQuietMs, 2));
}

TEST_F(OscCuesTest, HeldCueIsDroppedWhenTheSongChanged)
{
    struct Case {
        const char* name;
        std::function<void()> resume;
    };
    const Case cases[] = {
        {"next song, then play",
         [this] {
             Controller().NextSong_();
             Controller().Play_();
         }},
        {"another song played over OSC", [this] { Send(QStringLiteral("/vesk/song/1/play")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayPastTheCue();
        Controller().PauseToggle_();
        // Lets the event loop deliver the cue to the window while paused. Otherwise it might
        // arrive only after the song had changed, and the test would not cover a held cue.
        QTest::qWait(0);
        c.resume();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Player().GetIsPlaying(); }, kPatienceMs));
        // The listener serves both cases and keeps what it heard, so this requires that neither
        // has let a cue out.
        EXPECT_FALSE(listener.HearsWithin(kQuietMs, 1));
        Player().Stop();
    }
}

TEST_F(OscCuesTest, OscdumpOfLibloHearsTheCue)
{
    if (QStandardPaths::findExecutable("oscdump").isEmpty())
        GTEST_SKIP() << "liblo-tools (oscdump) not installed";
    // The port is released again before it is returned, which leaves it open for oscdump to bind.
    const std::uint16_t port = FreeUdpPort();
    QProcess oscdump;
    oscdump.start("oscdump", {"-L", QString::number(port)});
    ASSERT_TRUE(oscdump.waitForStarted());
    QByteArray output;
    // Reading empties the process's buffer, so the output is collected in one array; a text that
    // arrives in two pieces is still found.
    const auto printed = [&](const QByteArray& text) {
        output += oscdump.readAllStandardOutput();
        return output.contains(text);
    };
    // oscdump listens once it prints what it is sent.
    osc::OscUdpClient probe;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Sent anew on each poll, because a datagram that comes before oscdump has bound its
            // port is lost.
            probe.send(QStringLiteral("/probe"), QHostAddress::LocalHost, port);
            return printed("/probe");
        },
        kPatienceMs));
    RouteCuesTo(port);
    PlayPastTheCue();
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed(QByteArray::fromStdString(kSong4Cue)); }, kPatienceMs))
        << output.toStdString();
    // oscdump listens until it is ended, so it is killed and then waited for before its QProcess
    // is destroyed.
    oscdump.kill();
    oscdump.waitForFinished();
}

} // namespace
} // namespace vesk::osc_test
