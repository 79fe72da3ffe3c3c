/*
 * Checks the life of an updater's two threads: their names, pausing and resuming the pace, joining
 * on Quit, and what happens when the position source throws. Threads are found by comparing the
 * process's thread list with a snapshot taken earlier, so anything that starts a thread in between
 * would disturb the result. Progress is measured by counting position reads, since a pass reads
 * the position. Waits for something to happen allow seconds, while waits for nothing to happen are
 * short and run their full length.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "gui_update_fixture.h"
#include "kit/thread_names.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/gui_dispatcher.h"

namespace {

using namespace std::chrono_literals;

// The process's threads: task id and name as the operating system keeps it (at most 15 bytes).
std::map<std::string, std::string> ThreadsOfProcess()
{
    std::map<std::string, std::string> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread can end between the listing and this read; its name then cannot be read and it
        // is left out.
        if (std::getline(comm, name))
            threads[task.path().filename().string()] = name;
    }
    return threads;
}

// Names of the threads that run now and did not before.
std::multiset<std::string> ThreadsStartedSince(const std::map<std::string, std::string>& before)
{
    // A multiset keeps duplicates, so two new threads of the same name would not pass for one.
    std::multiset<std::string> names;
    for (const auto& [id, name] : ThreadsOfProcess()) {
        if (!before.contains(id))
            names.insert(name);
    }
    return names;
}

// The threads an updater starts, apart from any other thread of the process.
class GuiUpdateThreadsTest : public ::testing::Test {
protected:
    // The GUI channel starts a thread of its own at its first report to an observer: started
    // first, it is not taken for one of the updater's.
    static std::map<std::string, std::string> ThreadsWithGuiChannelRunning()
    {
        notify::guiDispatcher.SendPlayhead(0);
        notify::GuiDispatcherFlushForTesting();
        return ThreadsOfProcess();
    }

    IdlePlayer player_;
    vesk::fixtures::CapturingObserver observer_;
    // Members are initialized in the order of declaration: the observer must exist before the GUI
    // channel is started here, and the snapshot must precede the updater, or the updater's threads
    // would count as old.
    const std::map<std::string, std::string> before_ = ThreadsWithGuiChannelRunning();
    TestPosition position_;
    TestableGuiUpdate updater_{player_, position_.Source()};
};

// The second name is "update_generator" cut from 16 bytes to the 15 the system keeps.
const std::multiset<std::string> kBothThreads = {"GuiUpdate", "update_generato"};

TEST_F(GuiUpdateThreadsTest, BothThreadsAreNamedAndQuitJoinsThem)
{
    updater_.SetInterval(0.001);
    updater_.StartUpdateGenerator();
    updater_.Unpause();
    ASSERT_TRUE(position_.WaitForReads(1, 5s)); // both threads are past naming themselves
    EXPECT_EQ(ThreadsStartedSince(before_), kBothThreads);

    updater_.Quit();
    EXPECT_TRUE(ThreadsStartedSince(before_).empty());

    // With the threads joined, a request for a pass must go unanswered, so the number of reads may
    // not change.
    const size_t reads = position_.Reads();
    updater_.SendGuiUpdate();
    updater_.Quit(); // a second time: nothing left to do
    EXPECT_EQ(position_.Reads(), reads);
}

TEST_F(GuiUpdateThreadsTest, QuitAfterPrepareForExitStillWakesAndJoinsBothThreads)
{
    // The generator waits in a different state in each round, paused or between two paced passes,
    // and Quit has to end both.
    for (const bool pacing : {false, true}) {
        SCOPED_TRACE(pacing ? "pacing" : "paused");
        // The fixture's own updater is alive as well, so a new snapshot is taken to count only the
        // threads of the local one.
        const std::map<std::string, std::string> before = ThreadsOfProcess();
        TestPosition position;
        TestableGuiUpdate updater(player_, position.Source());
        updater.SetInterval(0.001);
        updater.StartUpdateGenerator();
        if (pacing) {
            updater.Unpause();
            ASSERT_TRUE(position.WaitForReads(1, 5s));
        }
        updater.PrepareForExit();
        updater.Quit();
        EXPECT_TRUE(ThreadsStartedSince(before).empty());
    }
}

TEST_F(GuiUpdateTest, PauseStopsThePaceAndUnpauseRestartsIt)
{
    updater_->SetInterval(0.001);
    updater_->StartUpdateGenerator();
    EXPECT_FALSE(position_.WaitForReads(1, 50ms)) << "the generator starts paused";

    updater_->Unpause();
    EXPECT_TRUE(position_.WaitForReads(5, 5s));

    updater_->Pause();
    const size_t atPause = position_.Reads();
    // A pass already running at Pause may still add one read. With 7 reads at the pause, 8 is
    // accepted and 9 fails.
    EXPECT_FALSE(position_.WaitForReads(atPause + 2, 100ms)) << "at most the pass under way";

    // Counted again because that late pass may have come in meanwhile.
    const size_t paused = position_.Reads();
    updater_->SendGuiUpdate(); // still answered while paused
    EXPECT_TRUE(position_.WaitForReads(paused + 1, 5s));

    updater_->Unpause();
    // One of the six reads answers the request made while paused, so five must come from the
    // restarted pace.
    EXPECT_TRUE(position_.WaitForReads(paused + 6, 5s));
}

TEST_F(GuiUpdateTest, AnExceptionEndsTheReportingThreadWithALogEntry)
{
    struct Case {
        std::function<void()> fail;
        std::string entry;
    };
    // An exception derived from std::exception is logged with its text; anything else, such as the
    // int 7, gets a fixed wording.
    const Case cases[] = {
        {[] { throw std::runtime_error("position lost"); },
         "[GuiUpdate] player_core/Sources/gui_update:631: position lost"},
        {[] { throw 7; }, "[GuiUpdate] player_core/Sources/gui_update:631: Unknown exception."},
    };
    vesk::fixtures::TempFolder folder;
    const std::string logPath = folder / "vesk.threaderr";
    kit::SetThreadExceptionLogPath(logPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Without the old log, the text found below can only come from this case.
        std::filesystem::remove(logPath);
        std::mutex mutex;
        std::condition_variable asked;
        bool wasAsked = false;
        // The source uses the mutex, the condition variable and the flag from the reporting
        // thread, so they are declared before the updater and outlive it.
        TestableGuiUpdate updater(player_, [&](unsigned*) -> bool {
            {
                std::lock_guard lock(mutex);
                wasAsked = true;
            }
            asked.notify_all();
            c.fail();
            return false;
        });
        updater.SendGuiUpdate();
        {
            std::unique_lock lock(mutex);
            // Without this wait, Quit could end the thread before it had asked for a position, and
            // nothing would be thrown or logged.
            ASSERT_TRUE(asked.wait_for(lock, 5s, [&] { return wasAsked; }));
        }
        updater.Quit(); // the thread has ended after its log entry

        std::ifstream log(logPath);
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_NE(text.str().find(c.entry), std::string::npos) << text.str();
        EXPECT_EQ(updater.GetTickIndex(), 0u); // the object stays usable
    }
    // The log path is process-wide and would otherwise still point into this test's folder in
    // later tests.
    kit::SetThreadExceptionLogPath("");
}

TEST_F(GuiUpdateTest, WritesItsLifeToStandardOutput)
{
    // The inner scope makes the destructor run during the capture. The fixture's updater is
    // created before it and destroyed after it, so its lines stay out.
    testing::internal::CaptureStdout();
    {
        TestableGuiUpdate updater(player_, position_.Source());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GUI CREATED\nGUI DESTROYING...\nGUI DESTROYED!\n");
}

} // namespace
