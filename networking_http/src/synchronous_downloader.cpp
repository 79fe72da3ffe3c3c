/*
 * Fetches one URL into a file while the calling thread waits in a local event loop. The loop ends
 * when the reply finishes, the time limit passes, the stop flag is seen or a write fails. Its
 * handlers store data and note what happened; the chain of tests after the loop then settles on
 * one outcome and reports it. VESKDownloader puts a temporary file around this, so the target name
 * receives only a complete, successful body.
 */
#include "networking_http/synchronous_downloader.h"

#include "body_file.h"
#include "networking_http/download_callbacks.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/web_service_settings.h"
#include "reply_failure.h"
#include "vesk_core/temporary_file.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace vesk::networking {

namespace {
// Bytes held in memory before the reply waits for them to reach the disk.
constexpr qint64 kReadBufferBytes = 128 * 1024;
// How often a transfer looks at its stop flag.
constexpr std::chrono::milliseconds kStopPollInterval{50};
// Bytes of a failure reply kept for the service's message.
constexpr qsizetype kFailureBodyBytes = 64 * 1024;

int httpStatus(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Gives 0 when no HTTP status arrived, for example after a refused connection.
    return status.isValid() ? status.toInt() : 0;
}
} // namespace

bool SynchronousDownloader::Download(const std::string& url, const std::string& outPath,
                                     std::unique_ptr<ProgressCallback> progress,
                                     const std::atomic<bool>* stop)
{
    callback = std::move(progress);
    // Reset on each call, so a reused downloader does not show the failure of an earlier file.
    failureText.clear();
    storingFailed = false;
    // The console line keeps the network layer's words; the owner is told what the user reads.
    const auto fail = [this](int code, const std::string& text, std::string userText) {
        // Set before the callback is tested, because VESKDownloader passes none and reads only
        // this text.
        failureText = std::move(userText);
        if (!callback)
            return;
        callback->DownloadFailed(code, text);
        if (callback->guiCallbacks && callback->guiCallbacks->failureCallback)
            callback->guiCallbacks->failureCallback(failureText);
    };
    const std::string networkError = NetworkErrorText();

    BodyFile file(outPath);
    if (!file.Good()) {
        storingFailed = true;
        fail(0, "Failed to open output file", FileNotStoredText(file.FailureReason()));
        return false;
    }

    QNetworkAccessManager manager;
    QNetworkReply* reply =
        manager.get(QNetworkRequest(QUrl(QString::fromStdString(url), QUrl::TolerantMode)));
    reply->setReadBufferSize(kReadBufferBytes);

    QEventLoop loop;
    QByteArray failureBody;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray chunk = reply->readAll();
        // The rest of the body would have nowhere to go.
        if (!file.Append(chunk))
            loop.quit();
        // Keeps no more than the limit: with 60 KiB held, a chunk of 10 KiB adds its first 4 KiB.
        if (httpStatus(*reply) != 200 && failureBody.size() < kFailureBodyBytes)
            failureBody.append(chunk.left(kFailureBodyBytes - failureBody.size()));
    });
    if (callback) {
        // Only a reply that announced its length reports progress.
        QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
            if (total > 0 && reply->header(QNetworkRequest::ContentLengthHeader).isValid())
                (*callback)(static_cast<long>(total), static_cast<long>(received), 0, 0);
        });
    }

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    bool stopped = false;
    QTimer stopPoll;
    if (stop != nullptr) {
        QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&] {
            // The flag is another thread's and sends no signal, so a timer looks at it; a stop may
            // take one interval to be noticed.
            if (stop->load()) {
                stopped = true;
                loop.quit();
            }
        });
        stopPoll.start(kStopPollInterval);
    }
    // Started once and never restarted, so it limits the whole fetch and not just a silence.
    timer.start(std::chrono::duration_cast<std::chrono::milliseconds>(FetchTimeout()));
    // quit() does nothing to a loop that is not running, so entering it with a finished reply
    // could mean waiting for the timer.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    stopPoll.stop();

    const auto abandon = [&] {
        // Disconnected before abort(), which emits signals of its own: the handlers above must not
        // run again for a transfer that is given up.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        file.Clear();
    };
    const auto failStoring = [&] {
        abandon();
        storingFailed = true;
        fail(0, "Failed to write output file", FileNotStoredText(file.FailureReason()));
    };
    bool succeeded = false;
    // More than one of these can be true at once; a stop wins over the time-out, and both win over
    // a write error.
    if (stopped) {
        abandon();
        fail(0, "Stopped", networkError);
    } else if (timedOut) {
        abandon();
        fail(0, "Timeout Error", NoAnswerText());
    } else if (!file.Good()) {
        // A failed Append in the readyRead handler ended the loop.
        failStoring();
    } else if (reply->error() != QNetworkReply::NoError) {
        // Qt reports statuses such as 404 as errors too, so the file may hold an error page and is
        // emptied. What is still buffered completes the text for the service's message;
        // failureBody never exceeds its limit, so the length to read is not negative.
        file.Clear();
        failureBody.append(reply->read(kFailureBodyBytes - failureBody.size()));
        fail(
            static_cast<int>(reply->error()), reply->errorString().toStdString(),
            FailedRequestText(httpStatus(*reply), failureBody.toStdString(), FailureOfReply(reply->error())));
    } else {
        // Bytes may still be buffered when the reply finishes; without this last read the end of
        // the file could be missing.
        const QByteArray rest = reply->readAll();
        if (!file.Append(rest)) {
            failStoring();
        } else {
            const int code = httpStatus(*reply);
            // Other statuses that Qt does not treat as errors, such as 204, count as failures
            // here.
            succeeded = code == 200;
            if (!succeeded)
                fail(code, "HTTP Response not success",
                     FailedRequestText(code, (failureBody + rest.left(kFailureBodyBytes)).toStdString(),
                                       NetworkFailure::None));
            else if (callback)
                callback->DownloadComplete();
        }
    }
    reply->deleteLater();
    return succeeded;
}

bool VESKDownloader::Download(const std::string& url, const std::string& outPath)
{
    failureText.clear();
    try {
        // Made inside the try, since creating the temporary file can throw std::system_error just
        // as Commit can.
        vesk::TemporaryFile partial(outPath);
        SynchronousDownloader downloader;
        const bool fetched = downloader.Download(url, partial.Path(), nullptr);
        std::error_code ignored;
        // A success without a body is no file: it must not replace a good one.
        if (!fetched || std::filesystem::file_size(partial.Path(), ignored) == 0) {
            // An empty success leaves no text in the downloader, so the message is made here from
            // status 200.
            failureText = fetched ? FailedRequestText(200, {}, NetworkFailure::None) : downloader.failureText;
            return false;
        }
        partial.Commit();
        return true;
    } catch (const std::system_error& error) {
        // Only storage errors become a text; other exceptions pass on to the caller.
        failureText = FileNotStoredText(error.code().message());
        return false;
    }
}

} // namespace vesk::networking
