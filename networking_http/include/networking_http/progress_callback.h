/*
 * Gives a file transfer something to report to: the call operator takes the running byte totals,
 * and two virtual methods take its end. The numbers, their mutex and the GUI callbacks sit behind
 * shared pointers, so a defaulted copy refers to the same objects.
 */
#pragma once

#include <cstdint>
#include <locale>
#include <memory>
#include <mutex>
#include <string>

namespace vesk::networking {

struct DownloadCallbacks;

struct DownloadMetrics {
    uint64_t callbacks = 0;
    int64_t bytes = 0;
    double startTime = 0; // seconds since 1970, millisecond resolution
    double endTime = 0;
    double elapsed = 0;
};

// Observer of one file transfer. Copies share one set of metrics.
class ProgressCallback {
public:
    // Groups digits in threes with ",".
    class comma_numpunct : public std::numpunct<char> {
    protected:
        char do_thousands_sep() const override;
        std::string do_grouping() const override;
    };

    explicit ProgressCallback(const std::string& name);
    ProgressCallback(const ProgressCallback&) = default;
    ProgressCallback& operator=(const ProgressCallback&) = default;

    virtual void DownloadFailed(int code, const std::string& text);
    // Virtual because SynchronousDownloader owns its callback through a unique_ptr to this base.
    virtual ~ProgressCallback();
    virtual void DownloadComplete();

    double operator()(long total, long now, long, long);
    DownloadMetrics GetMetrics() const;
    void SetGuiCallback(std::shared_ptr<DownloadCallbacks> callbacks);

    std::string name;
    std::shared_ptr<DownloadMetrics> metrics;
    // Shared along with the metrics: a mutex per copy would not keep two copies from touching them
    // at once.
    std::shared_ptr<std::mutex> metricsMutex;
    std::shared_ptr<DownloadCallbacks> guiCallbacks;

protected:
    virtual void DataCallback_(long total, long now, long, long);
};

} // namespace vesk::networking
