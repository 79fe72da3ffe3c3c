#pragma once

// The show download window: runs the web service's show download into the show folder on a worker
// thread of its own, shows the status line (what it does; "n of N files finished" while files come)
// and the total progress over every byte, lets the user cancel, reports errors in message windows
// and says when the main window can open (`downloadComplete`; after a cancel, `Cancelled`).
//
// The worker and the download's file threads report through ReportStatus and ReportProgress, several
// at once; one mutex guards the progress record, and every signal reaches the screen queued. Errors
// never block the worker. The destructor sets the stop flag, which the download's file threads also
// watch, and joins the worker.

#include <QString>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "controller/qml_controller.h"
#include "download/download_progress_record.h"
#include "networking_http/download_callbacks.h"
#include "vesk_core/core_types.h"

struct DownloadPlan;

namespace vesk::qt {

class ShowDownloaderController : public QmlController, public networking::IReportProgressCallback {
    Q_OBJECT

public:
    // Shows the window over `parent` (null for a top-level window). The credential is the show's
    // request credential, handed to the download; the files go into `showFolder`.
    ShowDownloaderController(QQmlEngine* engine, QObject* parent, core::ProductType productType,
                             core::CredentialBytes credential, std::string showFolder);
    ~ShowDownloaderController() override;

    // Starts the worker on the plan, after joining an earlier one. Throws std::system_error when
    // the thread cannot start.
    void Download(std::unique_ptr<DownloadPlan> plan);
    // Asks the download to stop and waits for the worker to end (at once: the transfers in flight
    // are aborted).
    void Stop();

    // The files of the plan (one per destination) and how many of them are stored; final once the
    // worker has ended.
    std::size_t FileCount() const;
    std::size_t FilesStored() const;

    void ReportStatus(const std::string& status) override;
    void ReportProgress(std::string file, uint64_t received, uint64_t size) override;

    // The last status text.
    std::string Status() const;

signals:
    // Byte counts as double: a QML signal carries no 64-bit integer.
    void progressChanged(double bytesReceived, double total);
    void totalProgressChanged(double bytesReceived, double total);
    void downloadError(QString message);
    void productTypeError(QString message);
    void downloadComplete();
    void statusChanged(QString status);
    void Closing();
    void Cancelled();

public slots:
    // Hides the window, asks the download to stop and emits Cancelled.
    void Cancel_();
    // Emits downloadComplete: the program goes on over what the show folder holds.
    void ErrorAcknowledged_();

private:
    void RunDownload(std::unique_ptr<DownloadPlan> plan);
    void ReportDownloadError(const std::string& text);
    void SetBytesTotal(uint64_t total);
    void ReportStored(const std::string& file, uint64_t bytes);
    // Under the progress mutex.
    void SetStatusLocked(const std::string& status);
    void SetFilesStatusLocked();
    void HideLater();

    mutable std::mutex progressMutex_;
    DownloadProgressRecord progress_;
    std::size_t fileCount_ = 0;
    std::size_t filesStored_ = 0;
    std::atomic<bool> stop_{false};
    const core::ProductType productType_;
    const core::CredentialBytes credential_;
    const std::string showFolder_;
    std::thread worker_;
};

} // namespace vesk::qt
