#pragma once

// The download window's running account of a show download: the last status text, what each file
// has received, and the total. Every report counts; the reports passed on to the window are
// dropped while they come faster than once a throttle interval. Not thread-safe: its owner guards
// it.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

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

    // A file's report at `now`, counted in the total at once. Passed on, unless the file's size is
    // unknown (0, which counts nothing) or the report comes within the throttle interval of the
    // last passed-on total.
    std::optional<Passed> Report(const std::string& file, uint64_t received, uint64_t size,
                                 Clock::time_point now);
    // A file stored whole: its bytes count in full, whatever its reports said.
    void Stored(const std::string& file, uint64_t bytes);
    // Bytes done and bytes total.
    std::pair<uint64_t, uint64_t> Totals() const;

private:
    void Count(const std::string& file, uint64_t received);

    std::string status_;
    Clock::time_point lastPassed_;
    std::map<std::string, uint64_t> fileReceived_;
    uint64_t bytesDone_ = 0;
    uint64_t bytesTotal_ = 0;
};

} // namespace vesk::qt
