#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vesk::networking {

// The show download's reports to its owner. Unset members are skipped.
struct DownloadCallbacks {
    std::function<void(std::string status)> statusCallback;
    std::function<void(std::string text)> failureCallback;
    std::function<void(std::string name, uint64_t done, uint64_t total)> fileProgressCallback;
    std::function<void(long total)> totalSizeCallback;
    std::function<void(std::string text)> errorCallback;
    // On file threads, once a file is stored at its path (the destination path and its size).
    std::function<void(std::string path, uint64_t bytes)> fileStoredCallback;
};

// Implemented by the owner's progress window; the library never calls it.
class IReportProgressCallback {
public:
    virtual void ReportStatus(const std::string& status) = 0;
    virtual void ReportProgress(std::string file, uint64_t done, uint64_t total) = 0;

protected:
    virtual ~IReportProgressCallback() = default;
};

} // namespace vesk::networking
