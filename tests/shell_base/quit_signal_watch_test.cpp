// The quit signals' watcher in a process that blocks them first, as the application object does:
// the first signal reaches the event loop; a second one ends the process with the status given
// once the output is silent, or by its default action a second after it came while nothing says
// so; a signal ignored before stays ignored; children do not inherit the block.

#include "app/quit_signals.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform_testing/process_signals.h"

namespace {

using vesk::qt::QuitSignals;

// Far longer than the watcher ever waits: a process still alive then did not end as it should.
constexpr auto kHang = std::chrono::seconds(30);
constexpr int kStillRunning = 99;

[[noreturn]] void SleepUntilEnded()
{
    std::this_thread::sleep_for(kHang);
    std::_Exit(kStillRunning);
}

// Sends the signal to this process and waits until the watcher has taken it: the same signal sent
// before would merge with it.
void SendAndWaitTaken(int signalNumber)
{
    kill(getpid(), signalNumber);
    const auto giveUp = std::chrono::steady_clock::now() + kHang;
    while (vesk::fixtures::SignalPending(getpid(), signalNumber)) {
        if (std::chrono::steady_clock::now() > giveUp)
            std::_Exit(kStillRunning);
        std::this_thread::yield();
    }
}

// Which of the quit signals a /proc status text says are blocked.
std::set<int> BlockedQuitSignals(const std::string& statusText)
{
    std::set<int> blocked;
    for (int signalNumber : vesk::fixtures::SignalsOfStatus(statusText, "SigBlk")) {
        if (std::count(QuitSignals::kSignals.begin(), QuitSignals::kSignals.end(), signalNumber) > 0)
            blocked.insert(signalNumber);
    }
    return blocked;
}

class QuitSignalWatch : public ::testing::Test {
protected:
    QuitSignalWatch() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(QuitSignalWatch, TheFirstSignalReachesTheEventLoop)
{
    for (int signalNumber : QuitSignals::kSignals) {
        SCOPED_TRACE(sigabbrev_np(signalNumber));
        QuitSignals watch;
        QSignalSpy received(&watch, &QuitSignals::Received);
        kill(getpid(), signalNumber);
        ASSERT_TRUE(received.wait(5000));
        EXPECT_EQ(received.takeFirst().at(0).toInt(), signalNumber);
    }
}

TEST_F(QuitSignalWatch, ASecondSignalEndsTheProcessWithTheStatusOnceTheOutputIsSilent)
{
    // Two signals together, as a session that ends sends them; the status is not a signal's.
    EXPECT_EXIT(
        {
            QuitSignals watch;
            kill(getpid(), SIGHUP);
            kill(getpid(), SIGTERM);
            watch.Silenced(3);
            SleepUntilEnded();
        },
        testing::ExitedWithCode(3), "");
}

// The event loop never runs, as when the GUI thread is busy: nothing silences the output.
TEST_F(QuitSignalWatch, WithoutSilenceASecondSignalEndsTheProcessASecondAfterItCame)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            QuitSignals watch;
            SendAndWaitTaken(SIGTERM);
            kill(getpid(), SIGTERM);
            SleepUntilEnded();
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "ended before waiting";
}

// As under nohup: the hang-up ignored before the block is not watched, so the SIGTERM after it is
// the first signal.
TEST_F(QuitSignalWatch, ASignalIgnoredBeforeTheBlockStaysIgnored)
{
    EXPECT_EXIT(
        {
            sigset_t all;
            sigemptyset(&all);
            for (int signalNumber : QuitSignals::kSignals)
                sigaddset(&all, signalNumber);
            pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
            signal(SIGHUP, SIG_IGN);
            vesk::qt::BlockQuitSignals();
            QuitSignals watch;
            QSignalSpy received(&watch, &QuitSignals::Received);
            kill(getpid(), SIGHUP);
            kill(getpid(), SIGTERM);
            if (!received.wait(5000))
                SleepUntilEnded();
            std::_Exit(received.takeFirst().at(0).toInt());
        },
        testing::ExitedWithCode(SIGTERM), "");
}

TEST_F(QuitSignalWatch, IsRefusedWhenASignalIsNotBlockedOrAnotherWatches)
{
    {
        QuitSignals first;
        EXPECT_THROW(QuitSignals second, std::logic_error);
    }
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    EXPECT_THROW(QuitSignals unblocked, std::logic_error);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    EXPECT_NO_THROW(QuitSignals again);
}

// A program started as opening a link in the browser starts it.
TEST_F(QuitSignalWatch, AChildStartsWithTheSignalsUnblocked)
{
    std::ifstream own("/proc/self/status");
    std::stringstream ownText;
    ownText << own.rdbuf();
    ASSERT_EQ(BlockedQuitSignals(ownText.str()).size(), QuitSignals::kSignals.size());

    QTemporaryDir folder;
    const QString copy = folder.filePath("status");
    ASSERT_TRUE(QProcess::startDetached("cp", {"/proc/self/status", copy}));
    std::string childText;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::ifstream file(copy.toStdString());
            std::stringstream text;
            text << file.rdbuf();
            childText = text.str();
            return childText.find('\n', childText.find("SigBlk:")) != std::string::npos;
        },
        5000));
    EXPECT_TRUE(BlockedQuitSignals(childText).empty()) << childText;
}

} // namespace

int main(int argc, char** argv)
{
    // As the application object does: before anything starts a thread.
    vesk::qt::BlockQuitSignals();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
