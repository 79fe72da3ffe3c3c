/*
 * Checks the reader-writer lock around the active change log: readers share it, a writer needs it
 * alone, and loading a file waits for readers only after the file has been read. The active log is
 * global, so the fixture installs a sample before each test and removes it afterwards. Whether the
 * lock is held is found by trying for exclusive ownership from a second thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <optional>

#include "logdata_fixture.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/active_change_log.h"

namespace {

class ActiveChangeLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveChangeLogForTesting(std::make_unique<CL::ChangeLog>(changelog_test::SampleChangeLog()));
    }
    void TearDown() override { SetActiveChangeLogForTesting(nullptr); }
};

// Tries for the mutex exclusively without blocking and gives it up again on return. The attempt
// runs on its own thread because a thread that already holds a shared mutex must not try to lock
// it again.
bool ExclusiveIsFreeOnAnotherThread()
{
    return std::async(std::launch::async,
                      [] {
                          // This lock starts out unlocked and serves only to reach the mutex.
                          auto lock = GetActiveChangeLogSharedLock();
                          std::unique_lock<kit::shared_mutex> exclusive(*lock.mutex(), std::try_to_lock);
                          return exclusive.owns_lock();
                      })
        .get();
}

TEST_F(ActiveChangeLogTest, DeferredSharedLockGoesIntoStdLockWithARecursiveMutex)
{
    std::recursive_mutex state;
    ActiveChangeLogShared shared(std::defer_lock);
    std::unique_lock<std::recursive_mutex> stateLock(state, std::defer_lock);
    EXPECT_TRUE(ExclusiveIsFreeOnAnotherThread());

    // std::lock takes both without deadlock, whatever order other threads use. For that it needs
    // lock, try_lock and unlock on the change log guard as well as on the standard one.
    std::lock(shared, stateLock);
    EXPECT_TRUE(stateLock.owns_lock());
    EXPECT_FALSE(ExclusiveIsFreeOnAnotherThread());
    EXPECT_EQ(shared.Get().GetShowName(), "Harbour Lights");

    shared.unlock();
    stateLock.unlock();
    EXPECT_TRUE(ExclusiveIsFreeOnAnotherThread());
    EXPECT_TRUE(shared.try_lock());
    EXPECT_FALSE(ExclusiveIsFreeOnAnotherThread());
}

TEST_F(ActiveChangeLogTest, SharedLockFromGetterStartsUnlocked)
{
    auto lock = GetActiveChangeLogSharedLock();
    EXPECT_FALSE(lock.owns_lock());
    std::recursive_mutex state;
    std::unique_lock<std::recursive_mutex> stateLock(state, std::defer_lock);
    std::lock(lock, stateLock);
    EXPECT_TRUE(lock.owns_lock());
    // This reader never takes the mutex itself; the lock above already holds it while Get reads.
    ActiveChangeLogShared reader(std::defer_lock);
    EXPECT_EQ(reader.Get().GetVersion(), cmn::VESKVersion(3, 12));
}

TEST_F(ActiveChangeLogTest, ReadersShareAndTheWriterWaits)
{
    ActiveChangeLogShared first;
    const bool secondReaderGotIn = std::async(std::launch::async, [] {
                                       ActiveChangeLogShared second(std::defer_lock);
                                       const bool taken = second.try_lock();
                                       if (taken) {
                                           second.unlock();
                                       }
                                       return taken;
                                   }).get();
    EXPECT_TRUE(secondReaderGotIn);
    EXPECT_FALSE(ExclusiveIsFreeOnAnotherThread());
}

TEST_F(ActiveChangeLogTest, ExclusiveHolderEditsTheActiveLog)
{
    {
        // The inner scope must end before the shared lock below is taken, or this thread would
        // wait for itself.
        ActiveChangeLogExclusive exclusive;
        exclusive.Get().GetSongLog("1").SetAttacca(2);
    }
    ActiveChangeLogShared shared;
    EXPECT_EQ(shared.Get().GetSongLog("1").GetAttacca(), 2);
}

TEST_F(ActiveChangeLogTest, LoadingReadsTheFileBeforeWaitingForReaders)
{
    vesk::fixtures::TempFolder folder;
    const std::string badPath = (folder / "bad-1.0.logdata");
    // The object is never closed, so parsing has to fail.
    changelog_test::WriteTextFile(badPath, "{ \"format\": 1");
    CL::ChangeLog next = changelog_test::SampleChangeLog();
    next.SetVersion(cmn::VESKVersion(9, 0));
    const std::string goodPath = next.Save(folder.Path());

    // Declared first so that a failing check releases the reader before waiting for the loads.
    std::future<void> bad;
    std::future<void> good;
    std::optional<ActiveChangeLogShared> reader(std::in_place);
    bad = std::async(std::launch::async, [&badPath] { CreateChangeLog(badPath); });
    // The reader still holds its lock here, so a load that finishes now has failed before asking
    // for the exclusive one. The long limit only matters when the test fails.
    ASSERT_EQ(bad.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_THROW(bad.get(), std::runtime_error);

    good = std::async(std::launch::async, [&goodPath] { CreateChangeLog(goodPath); });
    // A valid file gets as far as the lock and waits there, while the reader goes on seeing
    // version 3.12.
    EXPECT_EQ(good.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    EXPECT_EQ(reader->Get().GetVersion(), cmn::VESKVersion(3, 12));
    // Lets the load continue; get() then waits for it to end and would pass on its exception.
    reader.reset();
    good.get();
    ActiveChangeLogShared shared;
    EXPECT_EQ(shared.Get().GetVersion(), cmn::VESKVersion(9, 0));
}

TEST_F(ActiveChangeLogTest, NoActiveLogIsALogicError)
{
    SetActiveChangeLogForTesting(nullptr);
    // Locking works without an active log; it is Get that throws.
    ActiveChangeLogShared shared;
    EXPECT_THROW(shared.Get(), std::logic_error);
}

} // namespace
