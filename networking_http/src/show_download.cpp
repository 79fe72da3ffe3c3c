/*
 * Downloads a show: asks the service for the show's information and file list, then fetches each
 * accepted file on its own thread into the caller's folder. PerformShowDownload wraps
 * downloadShow, writing its errors to the console before passing them on. A thread's outcome
 * travels through its DownloadThread: Run sets ok and message, and WaitForAllThreads joins before
 * it reads them and throws for the first failure in the list. Where downloadShow finds the cancel
 * flag set, it returns a default ShowInfo instead of throwing.
 */
#include "networking_http/show_download.h"

#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"
#include "networking_http/path_inside_folder.h"
#include "networking_http/synchronous_downloader.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/temporary_file.h"

#include <filesystem>
#include <iostream>
#include <mutex>
#include <system_error>

namespace vesk_download {

namespace {

// One whole line on standard error: the file threads report their failures at the same time.
void WriteErrorLine(const std::string& line)
{
    static std::mutex errorMutex;
    const std::lock_guard lock(errorMutex);
    std::cerr << line << std::endl;
}

using vesk::networking::DownloadCallbacks;
using vesk::networking::ShowInfo;

// Plan entries handled before the loop waits, which also caps the transfers running at once. With
// 40 entries it waits after the 16th and the 32nd, and the final wait takes the last 8.
constexpr std::size_t kBatchSize = 16;

bool cancelled(const std::atomic<bool>* cancel)
{
    // A null flag means that the download cannot be cancelled.
    return cancel != nullptr && cancel->load();
}

void reportStatus(const std::shared_ptr<DownloadCallbacks>& callbacks, const std::string& status)
{
    if (callbacks && callbacks->statusCallback)
        callbacks->statusCallback(status);
}

// Joins the threads still running when an error leaves the download.
class JoinGuard {
public:
    explicit JoinGuard(DownloadThreadList& threads)
        : threads_(threads)
    {
    }
    ~JoinGuard()
    {
        // Destroying a std::thread that is still joinable ends the process, so an exception must
        // not unwind the list before this has run.
        for (auto& [thread, state] : threads_) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    DownloadThreadList& threads_;
};

// The show's product, refused when it is unknown or not the caller's.
void checkProductType(const ShowInfo& show, vesk::core::ProductType callerType)
{
    const auto showType = vesk::core::ProductTypeFromName(show.license_type);
    // An unknown license type is refused whoever calls. PRODUCT_TYPE_NONE as the caller's type
    // accepts either known product; any other caller type must match the show's.
    const bool known =
        showType == vesk::core::PRODUCT_TYPE_ORVELO || showType == vesk::core::PRODUCT_TYPE_QUENTA;
    if (!known || (callerType != vesk::core::PRODUCT_TYPE_NONE && callerType != showType))
        throw ProductTypeException(vesk::core::ProductTypeName(showType));
}

DownloadPlan fetchPlan(vesk::networking::NetworkApiInterface& client)
{
    const auto files = client.GetAllShowFiles();
    // The payload is read only after API_SUCCESS; any other code becomes an exception with the
    // text for the user.
    if (files.code != vesk::networking::NetworkApiInterface::API_SUCCESS)
        throw DownloadException("Getting file list failed: " + vesk::networking::FailedRequestText(files));
    return GetDownloadPlan(*files.payload);
}

long totalSize(const DownloadPlan& plan)
{
    long total = 0;
    for (const auto& entry : plan.entries)
        total += static_cast<long>(entry.size);
    return total;
}

// Joins the file threads; false when the cancel flag is set, whose aborted transfers are no failure.
bool waitUnlessCancelled(DownloadThreadList& threads, const std::atomic<bool>* cancel)
{
    try {
        // When this throws, the list is not cleared: the joined threads and their states stay in
        // it.
        WaitForAllThreads(threads);
    } catch (const DownloadException&) {
        if (!cancelled(cancel))
            throw;
    }
    // The flag is read again, since it may have been set while the last files finished without an
    // error.
    return !cancelled(cancel);
}

void recordRefusedPath(DownloadThreadList& threads, const std::string& path,
                       const std::shared_ptr<DownloadCallbacks>& callbacks)
{
    // The entry has an empty thread and its ok is never set, so WaitForAllThreads has nothing to
    // join and throws this message. The refusal thus fails the download at the next wait, not at
    // once.
    auto state = std::make_unique<DownloadThread>();
    state->message = "Refused a file name from the service that leaves the show folder: \"" + path + "\"";
    WriteErrorLine(state->message);
    if (callbacks && callbacks->failureCallback)
        callbacks->failureCallback(state->message);
    threads.emplace_back(std::thread(), std::move(state));
}

ShowInfo downloadShow(const vesk::core::CredentialBytes& credential,
                      std::shared_ptr<DownloadCallbacks> callbacks, std::atomic<bool>* cancel,
                      std::string showFolder, vesk::core::ProductType productType, DownloadPlan* givenPlan)
{
    // Tested before any request is made; the call to back() further down also needs a folder that
    // is not empty.
    if (showFolder.empty())
        throw DownloadException("No show folder is given for the download.");
    vesk::networking::NetworkApiInterface client;
    // The client is given no product; the caller's product is compared with the show's in
    // checkProductType.
    client.SetLicenseInfo(credential, vesk::core::PRODUCT_TYPE_NONE);

    reportStatus(callbacks, "Getting Show Info...");
    const auto info = client.GetShowInfo();
    // The flag comes before the result code, so a request that fails after a cancel is not
    // reported as an error. Nothing has been written yet, so there is nothing to remove.
    if (cancelled(cancel))
        return {};
    if (info.code != vesk::networking::NetworkApiInterface::API_SUCCESS)
        throw DownloadException("Unable to Get Show Information. " +
                                vesk::networking::FailedRequestText(info));
    const ShowInfo show = *info.payload;
    // Stops a reply without a show name before the folder is made or any file is fetched.
    if (show.show_name.empty())
        throw DownloadException("The show information names no show.");

    reportStatus(callbacks, "Getting Show Data...");
    checkProductType(show, productType);
    // The service's names never form a path: the files go into the folder the caller gives.
    vesk::MakeDirectoryIfNeeded(showFolder);
    if (showFolder.back() != '/')
        showFolder += '/';

    DownloadPlan plan;
    // A given plan saves the request for the file list, but goes through DistinctDestinations just
    // as a fetched one does.
    if (givenPlan != nullptr) {
        plan = DistinctDestinations(*givenPlan);
    } else {
        if (cancelled(cancel)) {
            RemoveExtraFiles(showFolder);
            return {};
        }
        reportStatus(callbacks, "Getting Show Files...");
        plan = DistinctDestinations(fetchPlan(client));
    }

    if (callbacks && callbacks->totalSizeCallback)
        callbacks->totalSizeCallback(totalSize(plan));

    DownloadThreadList threads;
    // Declared after threads, so it is destroyed first and joins them while the list still exists.
    JoinGuard joinGuard(threads);
    std::size_t count = 0;
    for (const auto& entry : plan.entries) {
        // A refused path does not stop its batch: if the 3rd entry is refused, entries 4 to 16 are
        // still started, and the wait after the 16th throws.
        const auto destination = vesk::networking::PathInsideFolder(showFolder, entry.path);
        if (!destination) {
            recordRefusedPath(threads, entry.path, callbacks);
        } else {
            // An entry's path may hold subfolders, as in "media/intro.mov"; they must exist before
            // the file's thread starts writing.
            std::filesystem::create_directories(std::filesystem::path(*destination).parent_path());
            StartDownloadThread(threads, entry.cloud_id, entry.link, *destination, callbacks, cancel);
        }
        // Refused entries count too, so a batch may hold fewer than 16 transfers.
        if (++count % kBatchSize == 0) {
            if (!waitUnlessCancelled(threads, cancel))
                break;
        }
    }
    // Waits for the last, partial batch. After a cancelled batch the list may still hold failed
    // states, so the wait can throw again; while the flag stays set, that is swallowed too.
    waitUnlessCancelled(threads, cancel);

    // No file thread of this download runs any more. A cancelled download is tidied here as well,
    // while a failed file has already left the function by exception.
    RemoveExtraFiles(showFolder);
    if (cancelled(cancel))
        return {};
    std::cout << "Download Complete. The Show '" << show.show_name << "' is now ready." << std::endl;
    return show;
}

} // namespace

void DownloadThread::Run(const std::string& /*name*/, const std::string& url, const std::string& path,
                         std::shared_ptr<DownloadCallbacks> callbacks, const std::atomic<bool>* stop)
{
    try {
        // The body is written to the temporary path and reaches its real name only through Commit,
        // so a failed transfer leaves an earlier file at that name untouched.
        vesk::TemporaryFile partial(path);
        auto progress = std::make_unique<vesk::networking::ProgressCallback>(path);
        progress->SetGuiCallback(callbacks);
        vesk::networking::SynchronousDownloader downloader;
        const bool fetched = downloader.Download(url, partial.Path(), std::move(progress), stop);
        // With an error code, file_size reports a missing file as an ordinary failure instead of
        // throwing.
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(partial.Path(), sizeError);
        // An empty file counts as a failure even when the service answered 200, which is why that
        // status is given for the message.
        if (!fetched || sizeError || size == 0) {
            // The user reads the status and the service's message; the console keeps its line.
            message =
                fetched ? vesk::networking::FailedRequestText(200, {}, vesk::networking::NetworkFailure::None)
                        : downloader.failureText;
            // A stopped transfer writes no console line, but message is kept and ok stays unset,
            // so the wait still sees an unfinished file.
            if (!cancelled(stop))
                WriteErrorLine(downloader.storingFailed ? message : vesk::networking::NetworkErrorText());
            return;
        }
        partial.Commit();
        // Set only after Commit: WaitForAllThreads takes it as proof that the file is in place.
        ok = 1;
        if (callbacks && callbacks->fileStoredCallback)
            callbacks->fileStoredCallback(path, size);
    } catch (const std::system_error& error) {
        // The temporary file could not be made or put in place.
        message = vesk::networking::FileNotStoredText(error.code().message());
        WriteErrorLine(message);
    } catch (const std::exception& error) {
        // Must follow the std::system_error handler, which it would otherwise shadow, as that type
        // derives from std::exception.
        message = error.what();
        WriteErrorLine(message);
    } catch (...) {
        // An exception that left the thread's function would end the whole process, so anything
        // else is caught here too.
        message = vesk::networking::NetworkErrorText();
        WriteErrorLine(message);
    }
}

void DownloadFile(DownloadThreadList& threads, const char* name, const char* url, const char* path,
                  std::shared_ptr<DownloadCallbacks> callbacks)
{
    // The C strings become std::string copies, so the caller may free them after the call; none
    // may be null. No stop flag is passed on.
    StartDownloadThread(threads, name, url, path, std::move(callbacks));
}

void StartDownloadThread(DownloadThreadList& threads, const std::string& name, const std::string& url,
                         const std::string& path, std::shared_ptr<DownloadCallbacks> callbacks,
                         const std::atomic<bool>* stop)
{
    // The state lives on the heap, so the thread's pointer to it stays valid when the list moves
    // its entries. The strings are captured by value, but stop is a bare pointer, and its flag
    // must outlive the thread.
    auto state = std::make_unique<DownloadThread>();
    DownloadThread* running = state.get();
    threads.emplace_back(std::thread([running, name, url, path, callbacks, stop] {
                             running->Run(name, url, path, callbacks, stop);
                         }),
                         std::move(state));
}

void WaitForAllThreads(DownloadThreadList& threads)
{
    // Joins the whole list before looking at a result: ok and message are plain fields the threads
    // write, and join makes those writes visible here. It also means that no thread is left
    // running when the next loop throws.
    for (auto& [thread, state] : threads) {
        if (thread.joinable())
            thread.join();
    }
    for (const auto& [thread, state] : threads) {
        if (state->ok == 0)
            throw DownloadException(state->message);
    }
    threads.clear();
}

void RemoveExtraFiles(const std::string& showFolder)
{
    std::cout << "Removing Extra Files... " << std::endl;
    for (const char* name : {"sd_local_info", "sd_server_info", "ov_local_info", "ov_server_info"}) {
        const std::filesystem::path scratch = showFolder + "/" + name;
        if (std::filesystem::is_regular_file(scratch)) {
            std::cout << "Removing " << name << " ... ";
            std::filesystem::remove(scratch);
            std::cout << " done." << std::endl;
        }
    }
    // Only the program's own temporary files, and of those only the ones no process still writes.
    std::vector<std::string> temporaries;
    // The names are gathered first and the files removed after the walk, so this function does not
    // change the tree under its own iterator.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(showFolder)) {
        if (vesk::IsTemporaryFileName(entry.path().filename().string()))
            temporaries.push_back(entry.path().string());
    }
    for (const auto& temporary : temporaries)
        vesk::RemoveIfLeftoverTemporaryFile(temporary);
}

vesk::networking::ShowInfo PerformShowDownload(const vesk::core::CredentialBytes& credential,
                                               std::shared_ptr<DownloadCallbacks> callbacks,
                                               std::atomic<bool>* cancel, std::string showFolder,
                                               vesk::core::ProductType productType, DownloadPlan* plan)
{
    try {
        return downloadShow(credential, std::move(callbacks), cancel, std::move(showFolder), productType,
                            plan);
    } catch (const std::exception& error) {
        WriteErrorLine(error.what());
        throw;
    }
}

} // namespace vesk_download
