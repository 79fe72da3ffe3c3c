/*
 * Guards a string with a reader count and a writer flag. The mutex covers only those two, for
 * moments at a time; the string itself is read and swapped outside it, under the protection of the
 * count or the flag. Readers and writers wait on one condition variable, and a Reader object
 * remembers whether it holds a share.
 */
#include "active_song_number.h"

#include <system_error>

ActiveSongNumber::ActiveSongNumber() = default;

std::string ActiveSongNumber::Get() const
{
    Reader reader(*this);
    reader.lock();
    return reader.Get();
}

void ActiveSongNumber::Set(const std::string& number)
{
    // The copy may allocate, so it is made before readers are shut out; the swap under the writer
    // flag does not.
    std::string copy = number;
    Swap(copy);
}

void ActiveSongNumber::Swap(std::string& number)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return readers_ == 0 && !writer_; });
        writer_ = true;
    }
    number_.swap(number);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writer_ = false;
    }
    changed_.notify_all();
}

void ActiveSongNumber::LockReader_() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // A writer that is still waiting does not hold up new readers; only one that has set its flag
    // does.
    changed_.wait(lock, [this] { return !writer_; });
    ++readers_;
}

bool ActiveSongNumber::TryLockReader_() const
{
    // Also fails when the mutex is merely busy, even with no writer about, so false does not prove
    // that one is active.
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || writer_)
        return false;
    ++readers_;
    return true;
}

void ActiveSongNumber::UnlockReader_() const
{
    bool drained = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the last reader out notifies, because a writer can do nothing before the count is
        // 0.
        drained = --readers_ == 0;
    }
    if (drained)
        changed_.notify_all();
}

ActiveSongNumber::Reader::Reader(const ActiveSongNumber& number)
    : number_(number)
{
}

ActiveSongNumber::Reader::~Reader()
{
    if (owns_)
        number_.UnlockReader_();
}

void ActiveSongNumber::Reader::lock()
{
    if (owns_)
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    number_.LockReader_();
    owns_ = true;
}

void ActiveSongNumber::Reader::unlock()
{
    if (!owns_)
        throw std::system_error(std::make_error_code(std::errc::operation_not_permitted));
    number_.UnlockReader_();
    owns_ = false;
}

bool ActiveSongNumber::Reader::try_lock()
{
    if (owns_)
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    owns_ = number_.TryLockReader_();
    return owns_;
}

const std::string& ActiveSongNumber::Reader::Get() const
{
    return number_.number_;
}
