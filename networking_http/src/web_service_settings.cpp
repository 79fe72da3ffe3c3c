/*
 * Holds process-wide network settings that may be read and changed from different threads. The
 * base URL is a string and needs a mutex, while the durations are atomic millisecond counts
 * converted to and from chrono types at the accessors. Each setting is independent, so a reader
 * combining several may see a mix of old and new values.
 */
#include "networking_http/web_service_settings.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace vesk::networking {

namespace {
std::mutex baseUrlMutex;
std::string baseUrlSetting;
std::atomic<std::chrono::milliseconds::rep> requestTimeoutMs{15000};
std::atomic<std::chrono::milliseconds::rep> requestTimeLimitMs{30000};
std::atomic<std::chrono::milliseconds::rep> uploadAllowancePer32KiBMs{1000};
std::atomic<std::chrono::milliseconds::rep> uploadAllowanceCapMs{300000};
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
    // The copy is made while the lock is held, so a later SetDefaultBaseUrl cannot disturb the
    // caller's string.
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

void SetUploadAllowancePer32KiB(std::chrono::milliseconds perChunk)
{
    uploadAllowancePer32KiBMs = perChunk.count();
}

std::chrono::milliseconds UploadAllowancePer32KiB()
{
    return std::chrono::milliseconds(uploadAllowancePer32KiBMs.load());
}

void SetUploadAllowanceCap(std::chrono::milliseconds cap)
{
    uploadAllowanceCapMs = cap.count();
}

std::chrono::milliseconds UploadAllowanceCap()
{
    return std::chrono::milliseconds(uploadAllowanceCapMs.load());
}

// Grows the request time limit with the body size, up to the cap. With the defaults, 64 KiB gives
// 30000 + 2000 = 32000 ms, and the 300000 ms cap is reached at 270 chunks.
std::chrono::milliseconds UploadReplyAllowance(std::int64_t bodyBytes)
{
    constexpr std::int64_t kChunkBytes = 32 * 1024;
    // Multiplying before dividing keeps partial chunks: 16 KiB earns 500 ms instead of 0.
    const auto forBody = UploadAllowancePer32KiB() * bodyBytes / kChunkBytes;
    return std::min(RequestTimeLimit() + forBody, UploadAllowanceCap());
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
