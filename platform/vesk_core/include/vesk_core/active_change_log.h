#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "kit/shared_mutex.h"
#include "vesk_core/change_log.h"

// Loads a ".logdata" file and makes it the process's active change log. The file is parsed
// before the lock is taken; on failure the previous log stays active and the exception passes.
void CreateChangeLog(const std::string& logdataPath);

// Makes the log the process's active change log and hands back the one it replaces (null when
// there was none), so that the caller can put it back.
std::unique_ptr<CL::ChangeLog> ExchangeActiveChangeLog(std::unique_ptr<CL::ChangeLog> log);

// Holds the active change log's lock in shared mode; a Lockable for std::lock.
class ActiveChangeLogShared {
public:
    ActiveChangeLogShared();
    // Takes nothing.
    explicit ActiveChangeLogShared(std::defer_lock_t);
    ~ActiveChangeLogShared();
    ActiveChangeLogShared(const ActiveChangeLogShared&) = delete;
    ActiveChangeLogShared& operator=(const ActiveChangeLogShared&) = delete;

    void lock();
    void unlock();
    bool try_lock();

    // Does not check the lock; std::logic_error("No active change log") when there is none.
    const CL::ChangeLog& Get() const;

private:
    std::shared_lock<kit::shared_mutex> lock_;
};

// Holds the active change log's lock exclusively.
class ActiveChangeLogExclusive {
public:
    ActiveChangeLogExclusive();
    ~ActiveChangeLogExclusive();
    ActiveChangeLogExclusive(const ActiveChangeLogExclusive&) = delete;
    ActiveChangeLogExclusive& operator=(const ActiveChangeLogExclusive&) = delete;

    // std::logic_error("No active change log") when there is none.
    CL::ChangeLog& Get();

private:
    std::unique_lock<kit::shared_mutex> lock_;
};

// A shared lock on the active change log, not yet taken.
std::shared_lock<kit::shared_mutex> GetActiveChangeLogSharedLock();

// Replaces the active change log with an in-memory one (null clears it).
void SetActiveChangeLogForTesting(std::unique_ptr<CL::ChangeLog> log);
