/*
 * Keeps each thread's full name in thread-local storage, which needs no lock, and one log path
 * shared by all threads behind a mutex.
 */
#include "kit/thread_names.h"

#include <mutex>
#include <pthread.h>

namespace kit {

ThreadNames threadNames;

namespace {
constexpr std::size_t kOsNameLimit = 15;
thread_local std::string currentThreadName;

std::mutex& logPathMutex()
{
    // Created on first use, so the path functions also work during static initialization of other
    // files.
    static std::mutex m;
    return m;
}

std::string& logPath()
{
    static std::string path;
    return path;
}
} // namespace

void ThreadNames::SetNameOfCurrentThread(const std::string& name) noexcept
{
    try {
        currentThreadName = name;
        // pthread_setname_np refuses names that are too long instead of cutting them, so the name
        // is shortened first.
        pthread_setname_np(pthread_self(), name.substr(0, kOsNameLimit).c_str());
    } catch (...) {
        // Naming is diagnostic only.
    }
}

std::string ThreadNames::GetNameOfCurrentThread() const
{
    return currentThreadName;
}

void SetThreadExceptionLogPath(const std::string& path)
{
    std::lock_guard lock(logPathMutex());
    logPath() = path;
}

std::string GetThreadExceptionLogPath()
{
    std::lock_guard lock(logPathMutex());
    return logPath();
}

} // namespace kit
