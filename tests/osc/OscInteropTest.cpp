// Interoperability with liblo's command-line tools, a peer implementation we did not write.
#include "OscTestSupport.h"

#include "vesk_osc/OscServer.h"
#include "vesk_osc/OscUdpClient.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vesk::osc {
namespace {

using test::Call;
using test::RecordingHandler;

// Gives each test its own UDP port and skips the test when either tool is missing, since a missing
// tool says nothing about the code under test.
class LibloInteropTest : public testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        // GTEST_SKIP() in SetUp() keeps the test body from running at all.
        if (QStandardPaths::findExecutable("oscsend").isEmpty() ||
            QStandardPaths::findExecutable("oscdump").isEmpty())
            GTEST_SKIP() << "liblo-tools (oscsend, oscdump) not installed";
    }

    std::uint16_t port = test::FreeUdpPort();
};

TEST_F(LibloInteropTest, ServerTakesCommandsFromOscsend)
{
    auto calls = std::make_shared<std::vector<Call>>();
    OscServer server(port, std::make_unique<RecordingHandler>(calls));
    const QString host = "127.0.0.1";
    const QString to = QString::number(port);
    // Each row is an address, then an optional type string and its values, as oscsend takes them.
    // The T and h rows carry types the decoder refuses, and pause comes last to mark the end.
    const QList<QStringList> commands{
        {"/vesk/play"},
        {"/vesk/song/3/fadeto", "ff", "-6.9", "2"},
        {"/vesk/show/x/stop"},
        {"/vesk/volume", "i", "-20"},
        {"/vesk/event/E1/go", "s", "extra"},
        {"/vesk/play", "T"},
        {"/vesk/fadeout", "h", "3"},
        {"/vesk/pause"},
    };
    testing::internal::CaptureStderr();
    // execute() blocks until oscsend has exited, so the datagrams leave in the order of the list.
    for (const QStringList& command : commands)
        ASSERT_EQ(QProcess::execute("oscsend", QStringList{host, to} + command), 0)
            << command.join(' ').toStdString();
    // Waits for the last command instead of a number of calls, because one message can produce
    // several calls and a refused one produces none.
    const bool all = QTest::qWaitFor([&] { return !calls->empty() && calls->back().name == "pause"; }, 3000);
    // Ends the capture before the assertion, which would otherwise return with standard error
    // still redirected.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(all);

    // The fade level shows -6.9 cut to -6 decibels, and -20 gives the volume 0.1. The two refused
    // messages leave no trace here, not even a messageReceived; they show up only as the two error
    // lines checked below.
    const std::vector<Call> expected{
        {"messageReceived", {"/vesk/play"}, {}},
        {"play", {"", ""}, {}},
        {"messageReceived", {"/vesk/song/3/fadeto"}, {}},
        {"fadeTo", {"", "3"}, {2.0f, static_cast<float>(std::pow(10.0, -6.0 / 20.0)), 0.0f}},
        {"messageReceived", {"/vesk/show/x/stop"}, {}},
        {"stop", {"x", ""}, {}},
        {"sfxStopAll", {""}, {}},
        {"messageReceived", {"/vesk/volume"}, {}},
        {"volume", {}, {0.1f}},
        {"messageReceived", {"/vesk/event/E1/go"}, {}},
        {"eventAdvance", {"", "", "E1"}, {}},
        {"messageReceived", {"/vesk/pause"}, {}},
        {"pause", {"", ""}, {}},
    };
    EXPECT_EQ(*calls, expected);
    EXPECT_EQ(errors, "Unsupported or unknown OSC Type.\nUnsupported or unknown OSC Type.\n");
}

TEST_F(LibloInteropTest, OscdumpReadsWhatTheClientSends)
{
    QProcess dump;
    // -L makes oscdump write line by line although its output is a pipe; otherwise lines could sit
    // in its buffer past the timeout.
    dump.start("oscdump", {"-L", QString::number(port)});
    ASSERT_TRUE(dump.waitForStarted(2000));
    // Ready once the port can no longer be bound.
    const bool listening = QTest::qWaitFor(
        [&] {
            // A new socket for each try, so a bind that succeeds is released again at once and
            // oscdump can still take the port.
            QUdpSocket probe;
            return !probe.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
        },
        3000);
    ASSERT_TRUE(listening);

    // The last command has spaces around it, which the client must trim before sending.
    const QStringList commands{"/vesk/play", "/x \"a b\" 2.5 abc 7", "/vesk/volume -6", " /cue/1/go "};
    OscUdpClient client;
    for (const QString& command : commands)
        EXPECT_TRUE(client.send(command, QHostAddress::LocalHost, port));

    QStringList lines;
    const bool received = QTest::qWaitFor(
        [&] {
            // Also paces the polling, with up to 50 ms spent waiting for output in each round.
            dump.waitForReadyRead(50);
            // Takes complete lines only. The newline is chopped off, and the first field,
            // oscdump's time stamp, is dropped because it differs on every run.
            while (dump.canReadLine())
                lines << QString::fromUtf8(dump.readLine()).chopped(1).section(' ', 1);
            return lines.size() >= commands.size();
        },
        3000);
    // oscdump runs until it is stopped, so it is ended before the assertion that may leave the
    // test early.
    dump.kill();
    dump.waitForFinished(2000);
    ASSERT_TRUE(received) << lines.join('|').toStdString();

    // liblo prints the type tags and then each argument; a message without arguments keeps a trailing space.
    EXPECT_EQ(lines, (QStringList{"/vesk/play ", "/x sfsi \"a b\" 2.500000 \"abc\" 7", "/vesk/volume i -6",
                                  "/cue/1/go "}));
    EXPECT_EQ(dump.readAllStandardError(), "");
}

} // namespace
} // namespace vesk::osc
