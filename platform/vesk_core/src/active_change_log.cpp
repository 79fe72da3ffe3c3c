/*
 * Keeps one change log for the whole process next to the shared mutex that guards it. Readers go
 * through ActiveChangeLogShared and writers through ActiveChangeLogExclusive, whose Get reaches
 * the log while their lock is held. Replacing the log takes the same mutex exclusively, so a
 * reference from Get is good until its guard unlocks.
 */
#include "vesk_core/active_change_log.h"

#include <stdexcept>
#include <utility>

namespace {

struct ActiveChangeLog {
    kit::shared_mutex mutex;
    std::unique_ptr<CL::ChangeLog> log;
};

ActiveChangeLog& Active()
{
    static ActiveChangeLog active;
    return active;
}

CL::ChangeLog& ActiveLogOrThrow()
{
    // Takes no lock itself: the caller must already hold the mutex, because the pointer is tested
    // and then dereferenced.
    if (!Active().log) {
        throw std::logic_error("No active change log");
    }
    return *Active().log;
}

} // namespace

void CreateChangeLog(const std::string& logdataPath)
{
    // The log is built before the mutex is taken, so a throwing constructor leaves the previous
    // log active.
    ExchangeActiveChangeLog(std::make_unique<CL::ChangeLog>(logdataPath));
}

std::unique_ptr<CL::ChangeLog> ExchangeActiveChangeLog(std::unique_ptr<CL::ChangeLog> log)
{
    // The old log goes out to the caller, so its destructor runs after the mutex is released.
    std::unique_lock lock(Active().mutex);
    return std::exchange(Active().log, std::move(log));
}

ActiveChangeLogShared::ActiveChangeLogShared()
    : lock_(Active().mutex)
{
}

// Starts unlocked; lock() or a successful try_lock() must come before Get.
ActiveChangeLogShared::ActiveChangeLogShared(std::defer_lock_t)
    : lock_(Active().mutex, std::defer_lock)
{
}

ActiveChangeLogShared::~ActiveChangeLogShared() = default;

void ActiveChangeLogShared::lock()
{
    lock_.lock();
}
void ActiveChangeLogShared::unlock()
{
    lock_.unlock();
}
bool ActiveChangeLogShared::try_lock()
{
    return lock_.try_lock();
}

const CL::ChangeLog& ActiveChangeLogShared::Get() const
{
    return ActiveLogOrThrow();
}

ActiveChangeLogExclusive::ActiveChangeLogExclusive()
    : lock_(Active().mutex)
{
}

ActiveChangeLogExclusive::~ActiveChangeLogExclusive() = default;

CL::ChangeLog& ActiveChangeLogExclusive::Get()
{
    return ActiveLogOrThrow();
}

std::shared_lock<kit::shared_mutex> GetActiveChangeLogSharedLock()
{
    return std::shared_lock<kit::shared_mutex>(Active().mutex, std::defer_lock);
}

void SetActiveChangeLogForTesting(std::unique_ptr<CL::ChangeLog> log)
{
    ExchangeActiveChangeLog(std::move(log));
}
