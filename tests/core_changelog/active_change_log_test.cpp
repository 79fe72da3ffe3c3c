#include <gtest/gtest.h>

#include <future>
#include <mutex>

#include "logdata_fixture.h"
#include "vesk_core/active_change_log.h"

namespace {

class ActiveChangeLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetActiveChangeLogForTesting(
            std::make_unique<CL::ChangeLog>(changelog_test::SampleChangeLog()));
    }
    void TearDown() override { SetActiveChangeLogForTesting(nullptr); }
};

bool ExclusiveIsFreeOnAnotherThread()
{
    return std::async(std::launch::async, [] {
        auto lock = GetActiveChangeLogSharedLock();
        std::unique_lock<kit::shared_mutex> exclusive(*lock.mutex(), std::try_to_lock);
        return exclusive.owns_lock();
    }).get();
}

TEST_F(ActiveChangeLogTest, DeferredSharedLockGoesIntoStdLockWithARecursiveMutex)
{
    std::recursive_mutex state;
    ActiveChangeLogShared shared(std::defer_lock);
    std::unique_lock<std::recursive_mutex> stateLock(state, std::defer_lock);
    EXPECT_TRUE(ExclusiveIsFreeOnAnotherThread());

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
        ActiveChangeLogExclusive exclusive;
        exclusive.Get().GetSongLog("1").SetAttacca(2);
    }
    ActiveChangeLogShared shared;
    EXPECT_EQ(shared.Get().GetSongLog("1").GetAttacca(), 2);
}

TEST_F(ActiveChangeLogTest, NoActiveLogIsALogicError)
{
    SetActiveChangeLogForTesting(nullptr);
    ActiveChangeLogShared shared;
    EXPECT_THROW(shared.Get(), std::logic_error);
}

} // namespace
