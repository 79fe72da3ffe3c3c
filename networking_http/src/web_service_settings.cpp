#include "networking_http/web_service_settings.h"

#include <atomic>
#include <mutex>

namespace vesk::networking {

namespace {
std::mutex baseUrlMutex;
std::string baseUrlSetting;
std::atomic<std::chrono::milliseconds::rep> requestTimeoutMs{15000};
std::atomic<std::chrono::milliseconds::rep> requestTimeLimitMs{30000};
std::atomic<std::chrono::milliseconds::rep> fetchTimeoutMs{300000};
} // namespace

void SetDefaultBaseUrl(const std::string& baseUrl)
{
    std::lock_guard lock(baseUrlMutex);
    baseUrlSetting = baseUrl;
}

std::string DefaultBaseUrl()
{
    std::lock_guard lock(baseUrlMutex);
    return baseUrlSetting;
}

void SetRequestTimeout(std::chrono::milliseconds timeout)
{
    requestTimeoutMs = timeout.count();
}

std::chrono::milliseconds RequestTimeout()
{
    return std::chrono::milliseconds(requestTimeoutMs.load());
}

void SetRequestTimeLimit(std::chrono::milliseconds limit)
{
    requestTimeLimitMs = limit.count();
}

std::chrono::milliseconds RequestTimeLimit()
{
    return std::chrono::milliseconds(requestTimeLimitMs.load());
}

void SetFetchTimeout(std::chrono::milliseconds timeout)
{
    fetchTimeoutMs = timeout.count();
}

std::chrono::milliseconds FetchTimeout()
{
    return std::chrono::milliseconds(fetchTimeoutMs.load());
}

} // namespace vesk::networking
