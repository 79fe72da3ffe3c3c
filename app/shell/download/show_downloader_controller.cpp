/*
 * Runs one download at a time on a worker thread and turns its callbacks into signals for a QML
 * screen. Download starts the thread, RunDownload wires the callbacks and maps the result or
 * exception to a closing signal, and the Report methods update the shared counts under
 * progressMutex_ before emitting. Work on the screen itself is posted to the GUI thread. Stopping
 * is cooperative: stop_ is raised and the worker is joined, which must happen before the members
 * it uses are destroyed.
 */
#include "download/show_downloader_controller.h"

#include <QMetaObject>
#include <QQuickWindow>
#include <QUrl>

#include <iostream>
#include <utility>

#include "download/show_downloader_names.h"
#include "kit/thread_names.h"
#include "networking_http/download_plan.h"
#include "networking_http/show_download.h"

namespace vesk::qt {

using namespace ShowDownloaderNames;

namespace {

const QUrl kScreen(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/ShowDownloader.qml"));

std::string FilesFinishedText(std::size_t finished, std::size_t count)
{
    return std::to_string(finished) + " of " + std::to_string(count) + " files finished";
}

std::string ProductTypeMessage(const std::string& showProduct, core::ProductType running)
{
    return "This show belongs to " + showProduct + ", but this program is " + core::ProductTypeName(running) +
           ".";
}

} // namespace

ShowDownloaderController::ShowDownloaderController(QQmlEngine* engine, QObject* parent,
                                                   core::ProductType productType,
                                                   core::CredentialBytes credential, std::string showFolder)
    : QmlController(engine, kScreen, parent, true)
    , progress_(DownloadProgressRecord::Clock::now())
    , productType_(productType)
    , credential_(std::move(credential))
    , showFolder_(std::move(showFolder))
{
    QObject* screen = GetQmlObject();
    // Without a screen nothing is connected, but the download still runs and counts; the posted
    // calls below check for the screen again.
    if (screen == nullptr)
        return;
    // Posted, so the window appears only when the event loop next runs, after the code that built
    // the controller has had the chance to connect to its signals.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QObject* shown = GetQmlObject())
                shown->setProperty("visible", true);
        },
        Qt::QueuedConnection);
    connect(screen, kCancel, this, SLOT(Cancel_()));
    connect(screen, kDownloadErrorAcknowledged, this, SLOT(ErrorAcknowledged_()));
    connect(screen, kProductTypeErrorAcknowledged, this, SLOT(ErrorAcknowledged_()));
    connect(qobject_cast<QQuickWindow*>(screen), &QQuickWindow::closing, this,
            &ShowDownloaderController::Closing);
    // These connections use Qt's automatic type: an emit from a worker thread is queued for the
    // screen, while one from the GUI thread is delivered directly.
    connect(this, SIGNAL(statusChanged(QString)), screen, kStatusChanged);
    connect(this, SIGNAL(totalProgressChanged(double, double)), screen, kTotalProgressChanged);
    connect(this, SIGNAL(progressChanged(double, double)), screen, kProgressChanged);
    // Queued without blocking: a worker never waits on the GUI thread, which may be joining it.
    connect(this, SIGNAL(downloadError(QString)), screen, kDownloadError, Qt::QueuedConnection);
    connect(this, SIGNAL(productTypeError(QString)), screen, kProductTypeError, Qt::QueuedConnection);
}

ShowDownloaderController::~ShowDownloaderController()
{
    // The worker's callbacks hold a plain pointer to this object, so the thread has to end while
    // the members still exist.
    Stop();
}

void ShowDownloaderController::Download(std::unique_ptr<DownloadPlan> plan)
{
    // Assigning to a std::thread that is still joinable terminates the program, so even a finished
    // worker has to be joined first.
    if (worker_.joinable())
        worker_.join();
    {
        std::lock_guard lock(progressMutex_);
        // Counted before the plan moves into the thread. Entries sharing a destination count once,
        // so that filesStored_ can reach fileCount_.
        fileCount_ = DistinctDestinations(*plan).entries.size();
        filesStored_ = 0;
    }
    worker_ = std::thread([this, plan = std::move(plan)]() mutable { RunDownload(std::move(plan)); });
}

void ShowDownloaderController::Stop()
{
    // A second Stop, or one before any Download, finds nothing to join and returns.
    if (worker_.joinable()) {
        stop_ = true;
        worker_.join();
    }
}

std::size_t ShowDownloaderController::FileCount() const
{
    std::lock_guard lock(progressMutex_);
    return fileCount_;
}

std::size_t ShowDownloaderController::FilesStored() const
{
    std::lock_guard lock(progressMutex_);
    return filesStored_;
}

void ShowDownloaderController::ReportStatus(const std::string& status)
{
    std::lock_guard lock(progressMutex_);
    SetStatusLocked(status);
}

void ShowDownloaderController::SetStatusLocked(const std::string& status)
{
    progress_.SetStatus(status);
    // Emitted with the mutex held, so concurrent reports send their texts in the same order as
    // they are stored.
    emit statusChanged(QString::fromStdString(status));
}

void ShowDownloaderController::SetFilesStatusLocked()
{
    SetStatusLocked(FilesFinishedText(filesStored_, fileCount_));
}

void ShowDownloaderController::ReportStored(const std::string& file, uint64_t bytes)
{
    std::lock_guard lock(progressMutex_);
    progress_.Stored(file, bytes);
    ++filesStored_;
    // The Locked variant is needed here: ReportStatus would lock progressMutex_ again, and a
    // std::mutex is not recursive.
    SetFilesStatusLocked();
    // The last file's report may have been dropped: the window sees the whole once all are in.
    if (filesStored_ == fileCount_) {
        const auto [done, total] = progress_.Totals();
        emit totalProgressChanged(static_cast<double>(done), static_cast<double>(total));
    }
}

void ShowDownloaderController::ReportProgress(std::string file, uint64_t received, uint64_t size)
{
    std::lock_guard lock(progressMutex_);
    const auto passed = progress_.Report(file, received, size, DownloadProgressRecord::Clock::now());
    // A withheld report has still been added to the byte count; only the display skips it.
    if (!passed)
        return;
    emit progressChanged(static_cast<double>(passed->fileReceived), static_cast<double>(passed->fileSize));
    if (passed->total)
        emit totalProgressChanged(static_cast<double>(passed->total->first),
                                  static_cast<double>(passed->total->second));
}

std::string ShowDownloaderController::Status() const
{
    std::lock_guard lock(progressMutex_);
    return progress_.Status();
}

void ShowDownloaderController::Cancel_()
{
    // Runs on the GUI thread for the user's cancel and on the worker for an empty result. It
    // therefore posts the hiding and does not join, since a thread cannot join itself.
    HideLater();
    stop_ = true;
    emit Cancelled();
}

void ShowDownloaderController::ErrorAcknowledged_()
{
    emit downloadComplete();
}

void ShowDownloaderController::RunDownload(std::unique_ptr<DownloadPlan> plan)
{
    kit::threadNames.SetNameOfCurrentThread("ShowDownloader");
    auto callbacks = std::make_shared<networking::DownloadCallbacks>();
    callbacks->statusCallback = [this](std::string text) { ReportStatus(text); };
    // A failure only changes the status line; it is errorCallback that raises the error message
    // and hides the window.
    callbacks->failureCallback = [this](std::string text) { ReportStatus(text); };
    callbacks->fileProgressCallback = [this](std::string file, uint64_t received, uint64_t size) {
        ReportProgress(std::move(file), received, size);
    };
    callbacks->totalSizeCallback = [this](long total) {
        // A negative size is stored as 0, which the progress record treats as an unknown total and
        // so sends no totals with the file reports.
        SetBytesTotal(total > 0 ? static_cast<uint64_t>(total) : 0);
    };
    callbacks->errorCallback = [this](std::string text) { ReportDownloadError(text); };
    callbacks->fileStoredCallback = [this](std::string file, uint64_t bytes) { ReportStored(file, bytes); };
    try {
        // Blocks until the download is over. stop_ goes in by address, so a flag raised later
        // still reaches the running transfer.
        const networking::ShowInfo show = vesk_download::PerformShowDownload(
            credential_, callbacks, &stop_, showFolder_, productType_, plan.get());
        if (show.empty()) {
            // An empty result counts as a cancel. If the user has already cancelled, Cancelled is
            // emitted twice, so receivers must bear a repeat.
            Cancel_();
            return;
        }
        emit downloadComplete();
    } catch (const vesk_download::DownloadException& e) {
        ReportDownloadError(e.what());
    } catch (const vesk_download::ProductTypeException& e) {
        // The exception's text serves as the name of the product the show belongs to, not as a
        // finished message.
        emit productTypeError(QString::fromStdString(ProductTypeMessage(e.what(), productType_)));
    } catch (const std::exception& e) {
        std::cerr << "An error occured: " << e.what() << "\n";
        ReportDownloadError(e.what());
        ReportStatus("Error!");
    }
}

void ShowDownloaderController::ReportDownloadError(const std::string& text)
{
    // From the worker both steps are queued to the GUI thread in this order, so the message is
    // delivered before the window is hidden.
    emit downloadError(QString::fromStdString(text));
    HideLater();
}

void ShowDownloaderController::SetBytesTotal(uint64_t total)
{
    // Reported once, as the files start.
    std::lock_guard lock(progressMutex_);
    progress_.SetBytesTotal(total);
    // Puts up the first count at once, for instance "0 of 12 files finished", before any file has
    // been stored.
    SetFilesStatusLocked();
}

void ShowDownloaderController::HideLater()
{
    // The screen may be touched on the GUI thread alone. With this object as context, Qt drops the
    // call if the controller is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QObject* screen = GetQmlObject())
                screen->setProperty("visible", false);
        },
        Qt::QueuedConnection);
}

} // namespace vesk::qt
