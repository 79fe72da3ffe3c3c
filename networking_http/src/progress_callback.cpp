/*
 * Counts a transfer's callbacks and bytes and tells the GUI and the console about them.
 * Construction sets the start time, each call overwrites the byte count, and DownloadComplete
 * works out duration and rate from both. The metrics sit behind a mutex, so GetMetrics can copy
 * them while another thread downloads.
 */
#include "networking_http/progress_callback.h"

#include "networking_http/download_callbacks.h"

#include <chrono>
#include <iostream>
#include <sstream>

namespace vesk::networking {

namespace {

double secondsSinceEpoch()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
}

void writeLine(const std::string& line)
{
    // One mutex serves all callers in the process, so lines from parallel downloads come out
    // whole.
    static std::mutex outputMutex;
    std::lock_guard lock(outputMutex);
    std::cout << line << std::flush;
}

} // namespace

char ProgressCallback::comma_numpunct::do_thousands_sep() const
{
    return ',';
}

std::string ProgressCallback::comma_numpunct::do_grouping() const
{
    // The character's numeric value is the group size and the last group repeats, so 1234567
    // prints as 1,234,567.
    return "\03";
}

ProgressCallback::ProgressCallback(const std::string& name)
    : name(name)
    , metrics(std::make_shared<DownloadMetrics>())
    , metricsMutex(std::make_shared<std::mutex>())
{
    metrics->startTime = secondsSinceEpoch();
}

ProgressCallback::~ProgressCallback() = default;

double ProgressCallback::operator()(long total, long now, long c, long d)
{
    {
        std::lock_guard lock(*metricsMutex);
        ++metrics->callbacks;
        metrics->bytes = now;
    }
    // The mutex is released by now: a callback that calls GetMetrics would otherwise lock it a
    // second time and hang.
    if (guiCallbacks && guiCallbacks->fileProgressCallback)
        guiCallbacks->fileProgressCallback(name, static_cast<uint64_t>(now), static_cast<uint64_t>(total));
    DataCallback_(total, now, c, d);
    return 0.0;
}

DownloadMetrics ProgressCallback::GetMetrics() const
{
    std::lock_guard lock(*metricsMutex);
    return *metrics;
}

void ProgressCallback::SetGuiCallback(std::shared_ptr<DownloadCallbacks> callbacks)
{
    guiCallbacks = std::move(callbacks);
}

void ProgressCallback::DownloadFailed(int code, const std::string& text)
{
    writeLine("Download failed with code " + std::to_string(code) + ": " + text + "\n");
}

void ProgressCallback::DownloadComplete()
{
    // Digit grouping applies to this line only, not to the process's standard output.
    std::ostringstream line;
    // The locale takes ownership of the facet, so nothing here deletes it.
    line.imbue(std::locale(line.getloc(), new comma_numpunct));
    {
        std::lock_guard lock(*metricsMutex);
        metrics->endTime = secondsSinceEpoch();
        metrics->elapsed = metrics->endTime - metrics->startTime;
        // For 10485760 bytes in 4 seconds the line shows 10 as the total and 20 as Down Mbps.
        const double bytes = static_cast<double>(metrics->bytes);
        line << "[" << name << "] Download Complete: callbacks: " << metrics->callbacks
             << " totalDownload: " << bytes / 1024 / 1024 << " time: " << metrics->elapsed;
        line.precision(2);
        line << " Down Mbps: " << bytes / metrics->elapsed * 8 / 1024 / 1024 << "\n";
    }
    writeLine(line.str());
}

void ProgressCallback::DataCallback_(long, long, long, long) {}

} // namespace vesk::networking
