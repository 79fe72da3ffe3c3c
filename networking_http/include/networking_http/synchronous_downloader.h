#pragma once

#include "networking_http/progress_callback.h"

#include <atomic>
#include <memory>
#include <string>

namespace vesk::networking {

// Fetches one link into a file on the calling thread, streaming the body to disk as it arrives.
// The calling thread runs a local event loop meanwhile (a QCoreApplication must exist).
class SynchronousDownloader {
public:
    SynchronousDownloader() = default;
    SynchronousDownloader(SynchronousDownloader&&) noexcept = default;
    SynchronousDownloader& operator=(SynchronousDownloader&&) noexcept = default;
    ~SynchronousDownloader() = default;

    // True when the transfer ended with status 200. A time-out, a network error or a failure to
    // write the file (which ends the transfer at once) leaves an empty file; another status leaves
    // the body written. A set `stop` flag aborts the transfer within about 50 ms, as a failure that
    // leaves an empty file.
    bool Download(const std::string& url, const std::string& outPath,
                  std::unique_ptr<ProgressCallback> progress, const std::atomic<bool>* stop = nullptr);

    std::unique_ptr<ProgressCallback> callback;
    // What the user is told of the last transfer's failure (the HTTP status and the service's
    // message, that it did not answer, or that the file could not be stored and why); empty after a
    // success. It also reaches the callback's owner through its failure callback.
    std::string failureText;
    // True when the last transfer failed because its file could not be opened or written.
    bool storingFailed = false;
};

// Silent fetch of one file, into a temporary file beside the target (vesk_core/temporary_file.h).
// The target is replaced only by a successful transfer with a body: a failure, or a status 200
// without a body, leaves an existing file untouched.
class VESKDownloader {
public:
    VESKDownloader() = default;
    VESKDownloader(VESKDownloader&&) noexcept = default;
    VESKDownloader& operator=(VESKDownloader&&) noexcept = default;
    ~VESKDownloader() = default;

    bool Download(const std::string& url, const std::string& outPath);

    // What the user is told of the last fetch's failure, as SynchronousDownloader::failureText;
    // empty after a success.
    std::string failureText;
};

} // namespace vesk::networking
