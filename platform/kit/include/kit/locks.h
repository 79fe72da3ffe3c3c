#pragma once

#include <mutex>
#include <system_error>
#include <utility>

namespace kit {

// A lock handed to a callee, which may release and retake it; all operations work through a const
// reference.
class LockInterface {
public:
    virtual ~LockInterface();
    virtual void lock() const = 0;
    virtual void unlock() const = 0;
    virtual bool try_lock() const = 0;
};

// Forwards to a caller's unique lock; leaves it untouched when destroyed.
template <class UniqueLock>
class LockReference : public LockInterface {
public:
    explicit LockReference(UniqueLock& lock)
        : lock_(&lock)
    {
    }
    void lock() const override { lock_->lock(); }
    void unlock() const override { lock_->unlock(); }
    bool try_lock() const override { return lock_->try_lock(); }

private:
    UniqueLock* lock_;
};

// Owns two deferred unique locks and takes both at construction without deadlock.
template <class L1, class L2>
class TwoLocks {
public:
    TwoLocks(L1&& first, L2&& second)
        : first_(std::move(first))
        , second_(std::move(second))
    {
        std::lock(first_, second_);
    }
    TwoLocks(TwoLocks&&) noexcept = default;
    ~TwoLocks()
    {
        if (second_.owns_lock())
            second_.unlock();
        if (first_.owns_lock())
            first_.unlock();
    }
    L1& first() { return first_; }
    L2& second() { return second_; }

private:
    L1 first_;
    L2 second_;
};

// A LockInterface that owns one TwoLocks.
template <class Two>
class LockCollectionImpl : public LockInterface {
public:
    explicit LockCollectionImpl(Two&& locks)
        : locks_(std::move(locks))
    {
    }
    ~LockCollectionImpl() override = default; // TwoLocks releases second, then first

    void lock() const override { std::lock(locks_.first(), locks_.second()); }

    void unlock() const override
    {
        const bool bothOwned = locks_.first().owns_lock() && locks_.second().owns_lock();
        if (locks_.first().owns_lock())
            locks_.first().unlock();
        if (locks_.second().owns_lock())
            locks_.second().unlock();
        if (!bothOwned)
            throw std::system_error(std::make_error_code(std::errc::operation_not_permitted));
    }

    bool try_lock() const override { return std::try_lock(locks_.first(), locks_.second()) == -1; }

private:
    mutable Two locks_;
};

} // namespace kit
