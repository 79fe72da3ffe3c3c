#pragma once

// The web-service client's time limits, set for one test: what the test does not set keeps its
// value, and every value is back when the test's guard goes.

#include "networking_http/web_service_settings.h"

#include <chrono>

namespace fake {

struct ClientLimits {
    std::chrono::milliseconds silence = vesk::networking::RequestTimeout();
    std::chrono::milliseconds inAll = vesk::networking::RequestTimeLimit();
    std::chrono::milliseconds allowancePer32KiB = vesk::networking::UploadAllowancePer32KiB();
    std::chrono::milliseconds allowanceCap = vesk::networking::UploadAllowanceCap();

    void Apply() const
    {
        vesk::networking::SetRequestTimeout(silence);
        vesk::networking::SetRequestTimeLimit(inAll);
        vesk::networking::SetUploadAllowancePer32KiB(allowancePer32KiB);
        vesk::networking::SetUploadAllowanceCap(allowanceCap);
    }
};

// Applies limits until it goes, then puts back those it found.
class ClientLimitsGuard {
public:
    explicit ClientLimitsGuard(const ClientLimits& limits) { limits.Apply(); }
    ~ClientLimitsGuard() { saved_.Apply(); }
    ClientLimitsGuard(const ClientLimitsGuard&) = delete;
    ClientLimitsGuard& operator=(const ClientLimitsGuard&) = delete;

private:
    const ClientLimits saved_;
};

} // namespace fake
