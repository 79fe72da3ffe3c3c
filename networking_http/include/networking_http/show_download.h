#pragma once

#include "networking_http/download_callbacks.h"
#include "networking_http/download_plan.h"
#include "networking_http/reply_records.h"
#include "vesk_core/core_types.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vesk_download {

class DownloadException : public std::exception {
public:
    explicit DownloadException(std::string text)
        : text_(std::move(text))
    {
    }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

// Names the product that the show belongs to.
class ProductTypeException : public std::exception {
public:
    explicit ProductTypeException(std::string productName)
        : text_(std::move(productName))
    {
    }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

// State of one file thread.
struct DownloadThread {
    int ok = 0;
    // What the user is told of the failure: the HTTP status (never a raw reply), that the service
    // did not answer, or why the file could not be stored.
    std::string message;

    // A set `stop` flag aborts the transfer in flight.
    void Run(const std::string& name, const std::string& url, const std::string& path,
             std::shared_ptr<vesk::networking::DownloadCallbacks> callbacks,
             const std::atomic<bool>* stop = nullptr);
};

using DownloadThreadList = std::vector<std::pair<std::thread, std::unique_ptr<DownloadThread>>>;

// Brings a whole show onto the machine, into `showFolder` (created when missing; the service's
// customer and show names never form a path): show information, product check, plan (given or
// built from the service's file list; an entry whose path names the same file as an earlier one is
// dropped), every file on its own thread at most 16 at a time, clean-up. An entry whose path would
// leave the show folder is refused as a failed file. Returns the show's record, or an empty one when
// it stopped on the cancel flag, which the file threads also watch: a set flag aborts the transfers
// in flight.
vesk::networking::ShowInfo PerformShowDownload(const vesk::core::CredentialBytes& credential,
                                               std::shared_ptr<vesk::networking::DownloadCallbacks> callbacks,
                                               std::atomic<bool>* cancel, std::string showFolder,
                                               vesk::core::ProductType productType, DownloadPlan* plan);

void DownloadFile(DownloadThreadList& threads, const char* name, const char* url, const char* path,
                  std::shared_ptr<vesk::networking::DownloadCallbacks> callbacks);
void StartDownloadThread(DownloadThreadList& threads, const std::string& name, const std::string& url,
                         const std::string& path,
                         std::shared_ptr<vesk::networking::DownloadCallbacks> callbacks,
                         const std::atomic<bool>* stop = nullptr);
// Joins every thread; throws DownloadException with the first failure's text.
void WaitForAllThreads(DownloadThreadList& threads);
// Removes the service's scratch files and, below the show folder, the program's temporary files
// that no process still writes (vesk_core/temporary_file.h).
void RemoveExtraFiles(const std::string& showFolder);

} // namespace vesk_download
