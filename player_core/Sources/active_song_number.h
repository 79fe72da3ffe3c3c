#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

class Player;

// The player's current song number behind a reader/writer lock: readers wait only for a writer,
// the writer waits until the readers have drained.
class ActiveSongNumber {
public:
    // The reader side as a Lockable for std::lock; releases what it holds when destroyed.
    class Reader {
    public:
        explicit Reader(const ActiveSongNumber& number);
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        void lock();
        void unlock();
        bool try_lock();
        // The number; only while the lock is held.
        const std::string& Get() const;

    private:
        const ActiveSongNumber& number_;
        bool owns_ = false;
    };

    ActiveSongNumber(const ActiveSongNumber&) = delete;
    ActiveSongNumber& operator=(const ActiveSongNumber&) = delete;

    // A copy, read under the reader lock.
    std::string Get() const;

private:
    friend class Player;

    ActiveSongNumber();
    void Set(const std::string& number);
    // Set without a copy: the number it replaces is left in `number`.
    void Swap(std::string& number);

    void LockReader_() const;
    bool TryLockReader_() const;
    void UnlockReader_() const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int64_t readers_ = 0;
    bool writer_ = false;
    std::string number_;
};
