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
    // Every report counts, passed on or not: files report in bursts, and the first file of each
    // burst would otherwise be the only one whose bytes reach the total.
    if (bytesTotal_ != 0) {
        uint64_t& last = fileReceived_[file];
        bytesDone_ += received - last;
        last = received;
    }
    if (now < lastPassed_ + kThrottle)
        return std::nullopt;
    Passed passed{received, size, std::nullopt};
    if (bytesTotal_ != 0) {
        passed.total = std::make_pair(bytesDone_, bytesTotal_);
        lastPassed_ = now;
    }
    return passed;
}

} // namespace vesk::qt
