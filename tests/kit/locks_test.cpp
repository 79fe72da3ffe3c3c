/*
 * Checks two ways of handling locks through one interface: a collection that holds two locks
 * itself, and a reference that works on a lock the caller keeps. Whether a mutex is really held is
 * asked from a second thread.
 */
#include "kit/locks.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

bool heldElsewhere(std::recursive_mutex& m)
{
    bool taken = false;
    // A recursive mutex lets its owner lock it again, so only a try from another thread shows that
    // it is taken.
    std::thread([&] {
        taken = m.try_lock();
        if (taken)
            m.unlock();
    }).join();
    return !taken;
}

TEST(LockCollection, TakesBothReleasesAndRetakes)
{
    std::recursive_mutex seek, state;
    {
        // Both locks arrive deferred, so it is the collection that takes them.
        kit::LockCollectionImpl<kit::TwoLocks<Lock, Lock>> both(
            kit::TwoLocks<Lock, Lock>(Lock(seek, std::defer_lock), Lock(state, std::defer_lock)));
        const kit::LockInterface& handle = both;
        EXPECT_TRUE(heldElsewhere(seek));
        EXPECT_TRUE(heldElsewhere(state));
        handle.unlock();
        EXPECT_FALSE(heldElsewhere(seek));
        EXPECT_FALSE(heldElsewhere(state));
        EXPECT_THROW(handle.unlock(), std::system_error);
        EXPECT_TRUE(handle.try_lock());
        EXPECT_TRUE(heldElsewhere(state));
    }
    EXPECT_FALSE(heldElsewhere(seek));
    EXPECT_FALSE(heldElsewhere(state));
}

TEST(LockReference, ForwardsAndLeavesTheCallersLock)
{
    std::recursive_mutex state;
    Lock held(state);
    {
        kit::LockReference<Lock> reference(held);
        const kit::LockInterface& handle = reference;
        handle.unlock();
        EXPECT_FALSE(held.owns_lock());
        EXPECT_THROW(handle.unlock(), std::system_error);
        handle.lock();
        EXPECT_THROW(handle.lock(), std::system_error);
    }
    // The handle locked the caller's lock again, and the end of the reference leaves it that way.
    EXPECT_TRUE(held.owns_lock());
}

} // namespace
