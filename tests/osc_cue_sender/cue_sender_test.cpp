/*
 * Drives the cue sender over real UDP sockets on the loopback address and compares the datagrams
 * that arrive with the bytes the encoder gives for the same command. A cue enters through
 * EnqueueEvent or playback, comes out as the enqueueOscCommand signal, and the connected handler
 * calls ExecuteEvent, which sends it after its delay; some tests call ExecuteEvent directly.
 * Sockets are read on threads of their own, while the waits run the GUI event loop, without which
 * handed-over cues and notifications would not be delivered. Tests that share a listener between
 * cases must empty it with Take, because WaitFor leaves what it returns in place.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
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

using vesk::CueHandOver;
using vesk::VeskPlayerOscCallback;
using vesk::fixtures::NetworkSpec;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;
using Clock = std::chrono::steady_clock;

// Upper limit for a wait, not a pause: a wait ends as soon as its condition holds, so the full
// five seconds pass only when something expected does not come.
constexpr int kWaitMs = 5000;

// A UDP socket on the loopback address that keeps what arrives, with the time since it was made,
// read on a thread of its own so that nothing is lost while the GUI thread is busy.
class Listener {
public:
    struct Arrival {
        QByteArray datagram;
        qint64 elapsedMs = 0;
    };

    // Both addresses leave the port at zero, so the kernel picks a free one at bind. The receiving
    // thread starts on the last line, once the socket is bound and its options are set.
    explicit Listener(bool ipv6 = false)
        : socket_(::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sockaddr_in6 address6{};
        address6.sin6_family = AF_INET6;
        address6.sin6_addr = in6addr_loopback;
        if (ipv6)
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address6), sizeof address6);
        else
            ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // Reads the bound address back, since the port chosen by the kernel is not known before
        // this. The length must match the address family in use.
        socklen_t length = ipv6 ? sizeof address6 : sizeof address;
        ::getsockname(socket_,
                      ipv6 ? reinterpret_cast<sockaddr*>(&address6) : reinterpret_cast<sockaddr*>(&address),
                      &length);
        port_ = ntohs(ipv6 ? address6.sin6_port : address.sin_port);
        // Asks for a 4 MiB receive buffer so that a burst of hundreds of cues can queue in the
        // kernel; UDP drops what does not fit without telling either side. The kernel may grant
        // less.
        const int buffer = 1 << 22;
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        // Makes recv give up after 20 ms, so the receiving loop comes round to look at the stop
        // flag. A recv that blocked without limit would leave the destructor hanging in join.
        timeval wake{0, 20000};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wake, sizeof wake);
        thread_ = std::thread([this] { Receive_(); });
    }

    ~Listener()
    {
        // The order matters: raise the flag, wait for the thread to leave its loop, then close.
        // Closing first could let recv run on a descriptor number that has since been given to
        // something else.
        stop_ = true;
        thread_.join();
        ::close(socket_);
    }

    std::uint16_t Port() const { return port_; }
    // Moves the zero point of elapsedMs for datagrams received from now on. The time is kept as a
    // raw tick count in an atomic because the receiving thread reads it without the mutex.
    void RestartClock() { start_ = Clock::now().time_since_epoch().count(); }
    bool AnyArrived()
    {
        std::lock_guard lock(mutex_);
        return !arrivals_.empty();
    }
    // Waits until count datagrams have arrived, then returns every one so far.
    std::vector<Arrival> WaitFor(std::size_t count)
    {
        // Runs the event loop between checks, so queued signals are delivered to the GUI thread
        // meanwhile. The result of the wait is dropped on purpose: after a timeout the caller gets
        // a shorter list and its own comparison fails and shows it. A count of zero is met at
        // once.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                std::lock_guard lock(mutex_);
                return arrivals_.size() >= count;
            },
            kWaitMs));
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    // Returns what has arrived and empties the list under one lock, so a datagram arriving at that
    // moment is either returned or kept for the next call.
    std::vector<Arrival> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(arrivals_, {});
    }

private:
    void Receive_()
    {
        // 65,536 bytes is more than the largest payload tested here, 65,527 over IPv6, so recv
        // does not cut a datagram short.
        std::vector<char> buffer(1 << 16);
        while (!stop_) {
            const ssize_t size = ::recv(socket_, buffer.data(), buffer.size(), 0);
            // A negative size is usually the 20 ms timeout; going round again checks the stop
            // flag. An empty datagram has size 0 and is recorded.
            if (size < 0)
                continue;
            // Taken before the lock, so time spent waiting for the mutex does not count towards
            // the arrival time.
            const Clock::duration elapsed = Clock::now().time_since_epoch() - Clock::duration(start_.load());
            std::lock_guard lock(mutex_);
            arrivals_.push_back({QByteArray(buffer.data(), static_cast<qsizetype>(size)),
                                 std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()});
        }
    }

    int socket_;
    std::uint16_t port_ = 0;
    std::atomic<Clock::rep> start_{Clock::now().time_since_epoch().count()};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Arrival> arrivals_;
    std::thread thread_;
};

// Standard error, kept in a file while this lives.
class StderrCapture {
public:
    // Redirects the descriptor itself, so output from any thread of the process is caught, whether
    // written through C or C++ streams. The old descriptor is duplicated first for the destructor
    // to restore, and the file is truncated so that each capture begins empty.
    StderrCapture()
        : saved_(::dup(STDERR_FILENO))
    {
        const int file = ::open(Path_().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StderrCapture()
    {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

    std::string Text() const
    {
        std::ostringstream text;
        text << std::ifstream(Path_()).rdbuf();
        return text.str();
    }
    // Polls the file until it holds a newline, running the event loop meanwhile. The loop is
    // needed: a cue handed over on another thread is not executed, and so reports nothing, until
    // the GUI thread takes it.
    bool WaitForLine() const
    {
        return QTest::qWaitFor([&] { return Text().find('\n') != std::string::npos; }, kWaitMs);
    }

private:
    std::string Path_() const { return folder_ / "stderr"; }

    TempFolder folder_;
    int saved_;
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
// "Desk" (the desk listener), "Desk6" (the desk6 listener on the IPv6 loopback address) and
// "Unset" (port 0). The product interface runs on the manual clock with the cue sender installed;
// unresolved cues go to the "own" listener.
class CueSenderFixture : public ::testing::Test {
protected:
    // The listeners are members declared ahead of the rest, so their ports are known when the show
    // is written. The sender starts out with default port 1, and SetOscControlDefaultPort then
    // names the port of own_; the "no player" case expects that port to hold even after
    // ClearInterface.
    CueSenderFixture()
    {
        ShowBuilder builder("Customer", "Cue Show");
        vesk::fixtures::SongBuilder& song = builder.AddSong("1", "Overture");
        song.Meter(0, 4, 4).Tempo(0, 120).Bars(4);
        song.Event(Cue("/go 1", "Desk", song.BarTick(2)));
        builder.Network(NetworkSpec{.name = "Desk", .id = "Desk", .port = desk_.Port()});
        builder.Network(NetworkSpec{.name = "Desk6", .id = "Desk6", .ip = "::1", .port = desk6_.Port()});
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

    // Detaches the sender from the interface before the interface is released. The null check
    // serves the test that destroys the sender itself.
    ~CueSenderFixture() override
    {
        if (sender_)
            sender_->ClearInterface();
        product_.reset();
    }

    // The whole line, newline included, since the tests compare it with everything captured on
    // standard error; a second message or a changed word fails them.
    std::string FallbackLine(const std::string& reason) const
    {
        return "Unable to fully configure OSC Send command: " + reason +
               ". Using default values of localhost:" + std::to_string(own_.Port()) + "\n";
    }

    Listener desk_;
    Listener desk6_{true};
    Listener own_;
    TempFolder show_;
    TempFolder settings_;
    std::shared_ptr<VeskPlayerOscCallback> sender_;
    std::shared_ptr<vesk::Quenta2Interface> product_;
};

TEST_F(CueSenderFixture, CuesPassedInPlaybackReachTheGuiThreadAndGoToTheirDestination)
{
    // The handler runs in the thread this object belongs to, the test's own, although the cue is
    // passed on the playback thread. Recording the thread of each call proves the change of
    // thread.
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
    // The datagram can arrive before the notification has been counted, so the count gets a wait
    // of its own. The exact check after it catches a second notification.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent.count() >= 1; }, kWaitMs));
    EXPECT_EQ(sent.count(), 1);
    EXPECT_TRUE(own_.Take().empty());
}

// As the playback thread hands cues over: while the GUI thread is held, so that the hand-over's
// ring fills, or while it takes them, from one thread or from two at once, with commands too long
// for a record of the ring among them. Each cue reaches the GUI thread once, with its tick and
// delay, in the order its thread handed it over, and reaches a listener once.
TEST(CueHandOver, EveryCueReachesTheGuiThreadOnceAndInOrderAndGoesOut)
{
    using Received = std::tuple<std::string, std::uint32_t, std::uint32_t>; // command, tick, delay
    // One more than twice the ring's size, so a thread that hands over this many while nothing is
    // taken cannot fit them in the ring even if it were emptied once.
    constexpr std::size_t kBurst = 2 * CueHandOver::kRecords + 1;
    struct Case {
        const char* what;
        bool guiHeld;
        // Each thread's cues "/<letter> <index>", every n-th one too long for a record (0: none).
        std::vector<std::pair<char, std::size_t>> threads;
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {"twice the ring and one while the GUI thread is held", true, {{'a', 0}}, kBurst},
        {"long ones among them, before and after the ring fills", true, {{'b', 5}}, kBurst},
        {"while the GUI thread takes them", false, {{'c', 5}}, 8 * CueHandOver::kRecords},
        {"two threads at once", false, {{'d', 3}, {'e', 4}}, kBurst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<char, std::vector<Received>> handedOver;
        for (const auto& [letter, longEvery] : c.threads) {
            // With longEvery 3, cues 0, 3, 6 and so on are long: the filler alone has
            // kTextCapacity characters, so the "/d 0" before it takes the text past a record.
            // Delays run 0, 1, 2, 0, so one attached to the wrong cue shows up.
            for (std::size_t i = 0; i < c.count; ++i) {
                std::string command = std::string("/") + letter + " " + std::to_string(i);
                if (longEvery != 0 && i % longEvery == 0)
                    command += " " + std::string(CueHandOver::kTextCapacity, 'x');
                handedOver[letter].emplace_back(command, static_cast<std::uint32_t>(i), i % 3);
            }
        }
        Listener listener;
        VeskPlayerOscCallback sender(listener.Port());
        // Keyed by the letter after the slash, which names the handing thread. Order is thus
        // checked within each thread, while the interleaving of two threads stays free.
        std::map<char, std::vector<Received>> received;
        std::size_t receivedCount = 0;
        // As the main window does while playing; without a player the cue goes to the default port.
        QObject::connect(&sender, &VeskPlayerOscCallback::enqueueOscCommand, &sender,
                         [&](const CL::Osc& cue, std::uint32_t delay) {
                             const std::string& command = cue.osc_properties().Message();
                             received[command.at(1)].emplace_back(command, cue.abs_time(), delay);
                             ++receivedCount;
                             sender.ExecuteEvent(cue, delay);
                         });
        // The threads read their lists by reference without a lock: handedOver is complete by now,
        // is not changed again and outlives them.
        std::vector<std::thread> threads;
        for (const auto& [letter, cues] : handedOver)
            threads.emplace_back([&sender, &cues = cues] {
                for (const auto& [command, tick, delay] : cues)
                    sender.EnqueueEvent(Cue(command, "", tick), delay);
            });
        const std::size_t total = c.count * c.threads.size();
        // Joining here blocks the GUI thread, so its event loop takes nothing until the whole
        // burst is handed over. In the other cases the wait comes first and the threads are joined
        // after it, so both sides work at once.
        if (c.guiHeld) {
            for (std::thread& thread : threads)
                thread.join();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return receivedCount >= total; }, kWaitMs));
        if (!c.guiHeld) {
            for (std::thread& thread : threads)
                thread.join();
        }
        // One more turn of the event loop gives a cue delivered twice the chance to show before
        // the maps are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(received, handedOver);

        std::vector<QByteArray> sent;
        for (const auto& [letter, cues] : handedOver)
            for (const auto& [command, tick, delay] : cues)
                sent.push_back(Encoded(command.c_str()));
        std::vector<QByteArray> arrived = Datagrams(listener.WaitFor(total));
        // Sends with different delays may overtake each other, so both lists are sorted and
        // compared as sets with repeats. On failure just the two sizes are printed, not the long
        // commands.
        std::sort(sent.begin(), sent.end());
        std::sort(arrived.begin(), arrived.end());
        EXPECT_TRUE(arrived == sent) << arrived.size() << " of " << sent.size() << " arrived";
    }
}

// One UDP datagram carries 65,507 bytes over IPv4 and 65,527 over IPv6; OSC messages come in steps
// of 4 bytes. A cue handed over by playback as long as that arrives whole; a longer one is named on
// standard error when it is due.
TEST_F(CueSenderFixture, ACueAsLongAsOneDatagramCarriesArrivesWholeAndALongerOneIsNamed)
{
    struct Case {
        const char* networkId;
        Listener& listener;
        int size;
        std::string stderrText; // empty: it arrives
    };
    // The message quotes the first 60 characters of the command, "/limit " being 7 and the filler
    // 53, and then an ellipsis.
    const std::string named = "Unable to send OSC command: \"/limit " + std::string(53, 'x') + "...\" takes ";
    const std::vector<Case> cases = {
        {"Desk", desk_, 65504, ""},
        {"Desk", desk_, 65508,
         named +
             "65,508 bytes as an OSC message, and one UDP datagram carries at most 65,507 bytes over IPv4\n"},
        {"Desk6", desk6_, 65524, ""},
        {"Desk6", desk6_, 65528,
         named +
             "65,528 bytes as an OSC message, and one UDP datagram carries at most 65,527 bytes over IPv6\n"},
    };
    QObject::connect(sender_.get(), &VeskPlayerOscCallback::enqueueOscCommand, sender_.get(),
                     [this](const CL::Osc& cue, std::uint32_t delay) { sender_->ExecuteEvent(cue, delay); });
    product_->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.networkId) + " " + std::to_string(c.size));
        // An address of 8 bytes, the type tags ",s" and one string argument.
        const std::string command = "/limit " + std::string(static_cast<std::size_t>(c.size) - 13, 'x');
        // For 65,504 the sum is 8 for the address, 4 for the type tags, 65,491 filler characters
        // and a closing zero byte. Checking it against the encoder makes sure the case sits
        // exactly at the limit it is meant to test.
        ASSERT_EQ(Encoded(command.c_str()).size(), c.size);
        StderrCapture stderrText;
        std::thread playback([&] { sender_->EnqueueEvent(Cue(command, c.networkId), 0); });
        playback.join();
        if (c.stderrText.empty()) {
            EXPECT_EQ(Datagrams(c.listener.WaitFor(1)), std::vector<QByteArray>{Encoded(command.c_str())});
            EXPECT_EQ(stderrText.Text(), "");
        } else {
            EXPECT_TRUE(stderrText.WaitForLine());
            EXPECT_EQ(stderrText.Text(), c.stderrText);
            EXPECT_FALSE(c.listener.AnyArrived());
        }
        // Two cases share each listener, so the datagram of the one that fits must be gone before
        // the oversized one checks that nothing arrived.
        c.listener.Take();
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
        // Brings the player back to a known state: the case before may have left it playing, and
        // "no player" leaves the sender without its interface.
        product_->Stop();
        sender_->SetInterface(product_);
        if (c.state == State::Playing || c.state == State::Paused)
            product_->Play();
        if (c.state == State::Paused)
            product_->Pause(false);
        if (c.state == State::NoPlayer)
            sender_->ClearInterface();
        QSignalSpy sent(sender_.get(), &VeskPlayerOscCallback::OutgoingNotification);

        // The text is read as soon as ExecuteEvent returns, so the fallback line has to be written
        // during that call and not when the cue is sent.
        testing::internal::CaptureStderr();
        sender_->ExecuteEvent(c.cue, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);

        // A cue to the desk sent after it shows when everything before it is through.
        sender_->SetInterface(product_);
        // The paused and stopped cases would hold the sentinel back too, so playback is started
        // again before it is sent.
        product_->Play();
        sender_->ExecuteEvent(Cue("/sentinel", "Desk"), 0);
        std::vector<QByteArray> expectedAtDesk = c.atDesk;
        expectedAtDesk.push_back(Encoded("/sentinel"));
        const std::vector<QByteArray> atDesk = Datagrams(desk_.WaitFor(expectedAtDesk.size()));
        EXPECT_TRUE(
            std::is_permutation(atDesk.begin(), atDesk.end(), expectedAtDesk.begin(), expectedAtDesk.end()))
            << atDesk.size();
        EXPECT_EQ(Datagrams(own_.WaitFor(c.atOwnPort.size())), c.atOwnPort);
        // Expects one notification for each datagram, the sentinel included: "port 0" gives one at
        // the desk and one at the own port, so 2, while "blank text" gives 1 for the sentinel
        // alone.
        const int sends = static_cast<int>(expectedAtDesk.size() + c.atOwnPort.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent.count() >= sends; }, kWaitMs));
        EXPECT_EQ(sent.count(), static_cast<int>(atDesk.size() + c.atOwnPort.size()));
        desk_.Take();
        own_.Take();
    }
}

// Eight sends can wait out their delay at the same time. The ninth starts its 200 ms when one of
// them is done, so it arrives after 400 ms at the earliest. Just lower bounds are checked, so a
// slow machine does not fail the test.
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
    // The delay of one second is long enough to tear everything down while the cue still waits.
    // Nothing may have arrived right after the reset, which shows that destroying the sender does
    // not block until the send.
    sender_->ExecuteEvent(Cue("/late", "Desk"), 1000);

    sender_->ClearInterface();
    product_.reset();
    sender_.reset();
    EXPECT_FALSE(desk_.AnyArrived()) << "the destructor waited for the cue";

    EXPECT_EQ(Datagrams(desk_.WaitFor(1)), std::vector<QByteArray>{Encoded("/late")});
    // Gives a notification that might still be queued the chance to be delivered; none is
    // expected, as the sender that would emit it is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 0);
}

} // namespace
