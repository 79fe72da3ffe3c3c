/*
 * Checks both ends of the UDP transport over real loopback sockets. The server tests send
 * datagrams to an OscServer whose RecordingHandler writes into a list shared with the fixture,
 * then run the event loop until enough calls have come in and compare the whole list. Because the
 * list is shared, it can still be read once the server and its handler are gone. The client tests
 * work the other way round: a bound socket receives what OscUdpClient sends, and the raw bytes or
 * the thrown message are compared.
 */
#include "OscTestSupport.h"

#include "vesk_osc/OscEncoder.h"
#include "vesk_osc/OscServer.h"
#include "vesk_osc/OscUdpClient.h"

#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vesk::osc {
namespace {

using test::Call;
using test::Hex;
using test::RecordingHandler;

class OscServerTest : public testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }

    // The server owns the handler, while the handler shares `calls` with the fixture, so a test
    // can read the record even after the server is destroyed or its constructor has thrown.
    std::unique_ptr<OscServer> StartServer(int port)
    {
        return std::make_unique<OscServer>(port, std::make_unique<RecordingHandler>(calls));
    }

    void Send(const QByteArray& datagram, const QHostAddress& to = QHostAddress::LocalHost)
    {
        ASSERT_EQ(sender.writeDatagram(datagram, to, port), datagram.size());
    }

    // Runs the event loop, which the server needs to read its socket, for at most two seconds. It
    // returns as soon as the count is reached, so tests compare the whole list afterwards to catch
    // wrong or surplus calls.
    bool WaitForCalls(std::size_t count)
    {
        return QTest::qWaitFor([&] { return calls->size() >= count; }, 2000);
    }

    std::uint16_t port = test::FreeUdpPort();
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    QUdpSocket sender;
};

TEST_F(OscServerTest, DispatchesEveryDatagramInArrivalOrder)
{
    auto server = StartServer(port);
    // Sent before the event loop runs, so one notification covers several datagrams.
    Send(EncodeOscCommand("/vesk/play"));
    Send(EncodeOscCommand("/vesk/song/2/pause"));
    Send(EncodeOscCommand("/vesk/fadeout 3"));
    // Each datagram yields two calls, messageReceived and then the operation, so three datagrams
    // make six.
    ASSERT_TRUE(WaitForCalls(6));

    // A show or song the address leaves out arrives as an empty string: "/vesk/song/2/pause" gives
    // {"", "2"}.
    const std::vector<Call> expected{
        {"messageReceived", {"/vesk/play"}, {}},         {"play", {"", ""}, {}},
        {"messageReceived", {"/vesk/song/2/pause"}, {}}, {"pause", {"", "2"}, {}},
        {"messageReceived", {"/vesk/fadeout"}, {}},      {"fadeOut", {"", ""}, {3.0f}},
    };
    EXPECT_EQ(*calls, expected);
}

TEST_F(OscServerTest, ListensOnIpv6Too)
{
    // Binding a throwaway socket shows whether this host has an IPv6 loopback at all; without one
    // the test is skipped, not failed.
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHostIPv6, 0))
        GTEST_SKIP() << "no IPv6 loopback";
    auto server = StartServer(port);
    Send(EncodeOscCommand("/vesk/go"), QHostAddress::LocalHostIPv6);
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(calls->back(), (Call{"advance", {"", ""}, {}}));
}

TEST_F(OscServerTest, DropsMalformedDatagramsWithOneEscapedLineAndGoesOn)
{
    auto server = StartServer(port);
    testing::internal::CaptureStderr();
    Send(Hex("2362756e 646c6500 00000000 00000001"));
    Send(Hex("2f1b0001"));
    Send(EncodeOscCommand("/vesk/play"));
    // The result is kept and asserted only after the capture has ended, since returning early
    // would leave stderr redirected for later tests. Two calls suffice because the malformed
    // datagrams must not even produce messageReceived.
    const bool played = WaitForCalls(2);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(played);

    // The control byte must come out as the four visible characters \x1b, so that a datagram
    // cannot put raw control codes on the terminal.
    EXPECT_EQ(errors,
              "OSC Bundle detected. OSC Bundles unsupported at this time.\n"
              "The OSC string /\\x1b does not contain proper pad to extend the string to a multiple of 4.\n");
    const std::vector<Call> expected{{"messageReceived", {"/vesk/play"}, {}}, {"play", {"", ""}, {}}};
    EXPECT_EQ(*calls, expected);
}

TEST_F(OscServerTest, AnnouncesOpeningAndClosingAndDestroysTheHandler)
{
    testing::internal::CaptureStdout();
    auto server = StartServer(port);
    server.reset();
    // Text still buffered in std::cout would miss the capture and turn up after it.
    std::cout.flush();
    const std::string out = testing::internal::GetCapturedStdout();

    const std::string number = std::to_string(port);
    EXPECT_EQ(out, "****Opening port " + number + "\n****Closing port " + number + "\n");
    EXPECT_EQ(*calls, (std::vector<Call>{{"destroyed", {}, {}}}));
}

TEST_F(OscServerTest, ThrowsWhenThePortIsTaken)
{
    QUdpSocket occupant;
    // DontShareAddress makes the bind exclusive, so the server's own bind to the same port has to
    // fail.
    ASSERT_TRUE(occupant.bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress));

    testing::internal::CaptureStdout();
    try {
        StartServer(port);
        ADD_FAILURE() << "bound a taken port";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 is a starts-with test; the rest of the message, after the colon,
        // is left open.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Unable to bind to OSC server port " + std::to_string(port) + ": ", 0),
                  0u)
            << e.what();
    }
    std::cout.flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The handler was handed over before the bind failed, so it must be destroyed although no
    // server came into being.
    EXPECT_EQ(*calls, (std::vector<Call>{{"destroyed", {}, {}}}));
}

TEST_F(OscServerTest, RefusesPortsOutsideTheUdpRange)
{
    // 0 and 65536 lie just outside the range. Cut to 16 bits, -1 would become 65535 and 70000
    // would become 4464, both usable ports, so the check has to come before any narrowing.
    for (const int bad : {0, -1, 65536, 70000}) {
        try {
            StartServer(bad);
            ADD_FAILURE() << "accepted port " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "Unable to use OSC server port " + std::to_string(bad) +
                                    ": the port must be between 1 and 65535.");
        }
    }
}

class OscUdpClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    }

    // Gives an empty array when nothing arrives within two seconds, so a lost datagram shows up as
    // a failed comparison instead of a hang.
    QByteArray Receive()
    {
        if (!QTest::qWaitFor([&] { return receiver.hasPendingDatagrams(); }, 2000))
            return {};
        QByteArray datagram(receiver.pendingDatagramSize(), Qt::Uninitialized);
        receiver.readDatagram(datagram.data(), datagram.size());
        return datagram;
    }

    QUdpSocket receiver;
    OscUdpClient client;
};

TEST_F(OscUdpClientTest, SendsTheTrimmedCommandAsOneDatagram)
{
    EXPECT_TRUE(client.send(" /x \t\n", QHostAddress::LocalHost, receiver.localPort()));
    EXPECT_EQ(Receive().toHex(' '), Hex("2f780000 2c000000").toHex(' '));
    EXPECT_TRUE(client.send("/a 1", QHostAddress::LocalHost, receiver.localPort()));
    EXPECT_EQ(Receive().toHex(' '), Hex("2f610000 2c690000 00000001").toHex(' '));
}

TEST_F(OscUdpClientTest, ReportsWhatCouldNotBeSent)
{
    EXPECT_FALSE(client.send("", QHostAddress::LocalHost, receiver.localPort()));
    EXPECT_FALSE(client.send("   \t", QHostAddress::LocalHost, receiver.localPort()));
    EXPECT_FALSE(client.send("/x", QHostAddress(), receiver.localPort()));
    // Gives a datagram sent by mistake time to arrive before the socket is found empty.
    QTest::qWait(20);
    EXPECT_FALSE(receiver.hasPendingDatagrams());
}

// One UDP datagram carries 65,507 bytes over IPv4 and 65,527 over IPv6; OSC messages come in steps of
// 4 bytes.
TEST_F(OscUdpClientTest, RefusesAMessageLongerThanOneDatagramToTheAddressCarries)
{
    struct Case {
        const char* address;
        int size;
        std::string expected;
    };
    const std::string overIpv4 =
        "65,508 bytes as an OSC message, and one UDP datagram carries at most 65,507 bytes over IPv4";
    for (const Case& c : {Case{"127.0.0.1", 65508, overIpv4}, Case{"::ffff:127.0.0.1", 65508, overIpv4},
                          Case{"::1", 65528,
                               "65,528 bytes as an OSC message, and one UDP datagram carries at most 65,527 "
                               "bytes over IPv6"}}) {
        SCOPED_TRACE(c.address);
        // An address of 8 bytes, the type tags ",s" and one string argument.
        const QString command = "/limit " + QString(c.size - 13, u'x');
        // For 65508 the text has 65495 characters; its terminator makes 65496, already a multiple
        // of 4, and the 12 bytes before it bring the total to 65508.
        ASSERT_EQ(EncodeOscCommand(command).size(), c.size);
        try {
            client.send(command, QHostAddress(QString::fromLatin1(c.address)), receiver.localPort());
            ADD_FAILURE() << "sent";
        } catch (const std::runtime_error& e) {
            // The message quotes the first 60 characters of the command: "/limit " is 7 of them,
            // and 53 times x makes up the rest.
            EXPECT_EQ(e.what(), "\"/limit " + std::string(53, 'x') + "...\" takes " + c.expected);
        }
    }
}

TEST_F(OscUdpClientTest, SucceedsWhenNobodyListens)
{
    // UDP reports no delivery, so a send counts as successful once the datagram has been handed
    // over.
    const std::uint16_t silent = test::FreeUdpPort();
    EXPECT_TRUE(client.send("/vesk/play", QHostAddress::LocalHost, silent));
}

} // namespace
} // namespace vesk::osc
