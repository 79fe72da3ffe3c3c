/*
 * Adds up the bytes of several files from reports that each give a file's count so far, not an
 * increment. Report and Stored both go through Count, so the sum stays right even for reports that
 * Report withholds from the caller.
 */
#include "download/download_progress_record.h"

#include <utility>

namespace vesk::qt {

DownloadProgressRecord::DownloadProgressRecord(Clock::time_point created)
    : lastPassed_(created)
{
}

void DownloadProgressRecord::SetStatus(std::string status)
{
    status_ = std::move(status);
}

const std::string& DownloadProgressRecord::Status() const
{
    return status_;
}

void DownloadProgressRecord::SetBytesTotal(uint64_t total)
{
    bytesTotal_ = total;
}

std::optional<DownloadProgressRecord::Passed> DownloadProgressRecord::Report(const std::string& file,
                                                                             uint64_t received, uint64_t size,
                                                                             Clock::time_point now)
{
    if (size == 0)
        return std::nullopt;
    Count(file, received);
    // lastPassed_ moves only when totals are passed on. Until the total is known, each report
    // later than 100 ms after creation therefore gets through.
    if (now < lastPassed_ + kThrottle)
        return std::nullopt;
    Passed passed{received, size, std::nullopt};
    if (bytesTotal_ != 0) {
        passed.total = Totals();
        lastPassed_ = now;
    }
    return passed;
}

void DownloadProgressRecord::Stored(const std::string& file, uint64_t bytes)
{
    Count(file, bytes);
}

std::pair<uint64_t, uint64_t> DownloadProgressRecord::Totals() const
{
    return {bytesDone_, bytesTotal_};
}

void DownloadProgressRecord::Count(const std::string& file, uint64_t received)
{
    uint64_t& last = fileReceived_[file];
    // Swaps the file's previous count for the new one: with 1000 done, a file going from 300 to
    // 500 gives 1200. A lower count, as after a restart, takes bytes off again.
    bytesDone_ = bytesDone_ - last + received;
    last = received;
}

} // namespace vesk::qt
