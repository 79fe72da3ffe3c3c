/*
 * Keeps a list of call descriptions that several threads may add to and read, guarded by one
 * mutex.
 */
#include "platform_testing/call_log.h"

#include <utility>

namespace vesk::fixtures {

void CallLog::Add(std::string call)
{
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> CallLog::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> CallLog::Take()
{
    std::lock_guard lock(mutex_);
    // Copying and emptying share one lock, so a call added meanwhile is not lost.
    return std::exchange(calls_, {});
}

void CallLog::Clear()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}

} // namespace vesk::fixtures
