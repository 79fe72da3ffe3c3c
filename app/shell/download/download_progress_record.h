#pragma once

// The download window's running account of a show download: the last status text, what each file
// has received, and the total, with reports dropped while they come faster than once a
// throttle interval. Not thread-safe: its owner guards it.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vesk::qt {

class DownloadProgressRecord {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kThrottle{100};

    // What a passed-on file report shows: the file's own count, and the totals once known.
    struct Passed {
        uint64_t fileReceived = 0;
        uint64_t fileSize = 0;
        std::optional<std::pair<uint64_t, uint64_t>> total; // bytes done, bytes total
    };

    explicit DownloadProgressRecord(Clock::time_point created);

    void SetStatus(std::string status);
    const std::string& Status() const;
    void SetBytesTotal(uint64_t total);

    // A file's report at `now`: nothing for a file of unknown size or while reports come within
    // the throttle interval of the last passed-on total. A dropped report still counts toward the
    // total that the next passed-on report, of any file, shows.
    std::optional<Passed> Report(const std::string& file, uint64_t received, uint64_t size,
                                 Clock::time_point now);

private:
    std::string status_;
    Clock::time_point lastPassed_;
    std::map<std::string, uint64_t> fileReceived_;
    uint64_t bytesDone_ = 0;
    uint64_t bytesTotal_ = 0;
};

} // namespace vesk::qt
