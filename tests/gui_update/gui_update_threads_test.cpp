#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "gui_update_fixture.h"
#include "kit/thread_names.h"
#include "platform_testing/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Names of the process's threads as the operating system keeps them (at most 15 bytes).
std::multiset<std::string> ThreadNamesOfProcess()
{
    std::multiset<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name))
            names.insert(name);
    }
    return names;
}

constexpr const char* kDispatchName = "GuiUpdate";
constexpr const char* kGeneratorName = "update_generato";

TEST_F(GuiUpdateTest, BothThreadsAreNamedAndQuitJoinsThem)
{
    updater_->SetInterval(0.001);
    updater_->StartUpdateGenerator();
    updater_->Unpause();
    ASSERT_TRUE(position_.WaitForReads(1, 5s));  // both threads are past naming themselves

    std::multiset<std::string> names = ThreadNamesOfProcess();
    EXPECT_EQ(names.count(kDispatchName), 1u);
    EXPECT_EQ(names.count(kGeneratorName), 1u);

    updater_->Quit();
    names = ThreadNamesOfProcess();
    EXPECT_EQ(names.count(kDispatchName), 0u);
    EXPECT_EQ(names.count(kGeneratorName), 0u);

    const size_t reads = position_.Reads();
    updater_->SendGuiUpdate();
    updater_->Quit();  // a second time: nothing left to do
    EXPECT_EQ(position_.Reads(), reads);
}

TEST_F(GuiUpdateTest, QuitAfterPrepareForExitStillWakesAndJoinsBothThreads)
{
    for (const bool pacing : { false, true }) {
        SCOPED_TRACE(pacing ? "pacing" : "paused");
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
        const std::multiset<std::string> names = ThreadNamesOfProcess();
        EXPECT_EQ(names.count(kDispatchName), 1u);  // the fixture's own updater
        EXPECT_EQ(names.count(kGeneratorName), 0u);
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
    EXPECT_FALSE(position_.WaitForReads(atPause + 2, 100ms)) << "at most the pass under way";

    const size_t paused = position_.Reads();
    updater_->SendGuiUpdate();  // still answered while paused
    EXPECT_TRUE(position_.WaitForReads(paused + 1, 5s));

    updater_->Unpause();
    EXPECT_TRUE(position_.WaitForReads(paused + 6, 5s));
}

TEST_F(GuiUpdateTest, AnExceptionEndsTheReportingThreadWithALogEntry)
{
    struct Case {
        std::function<void()> fail;
        std::string entry;
    };
    const Case cases[] = {
        { [] { throw std::runtime_error("position lost"); }, "[GuiUpdate] player_core/Sources/gui_update:631: position lost" },
        { [] { throw 7; }, "[GuiUpdate] player_core/Sources/gui_update:631: Unknown exception." },
    };
    vesk::fixtures::TempFolder folder;
    const std::string logPath = folder / "vesk.threaderr";
    kit::SetThreadExceptionLogPath(logPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::filesystem::remove(logPath);
        std::mutex mutex;
        std::condition_variable asked;
        bool wasAsked = false;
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
            ASSERT_TRUE(asked.wait_for(lock, 5s, [&] { return wasAsked; }));
        }
        updater.Quit();  // the thread has ended after its log entry

        std::ifstream log(logPath);
        std::stringstream text;
        text << log.rdbuf();
        EXPECT_NE(text.str().find(c.entry), std::string::npos) << text.str();
        EXPECT_EQ(updater.GetTickIndex(), 0u);  // the object stays usable
    }
    kit::SetThreadExceptionLogPath("");
}

TEST_F(GuiUpdateTest, WritesItsLifeToStandardOutput)
{
    testing::internal::CaptureStdout();
    {
        TestableGuiUpdate updater(player_, position_.Source());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GUI CREATED\nGUI DESTROYING...\nGUI DESTROYED!\n");
}

} // namespace
