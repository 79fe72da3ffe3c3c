#include "request_limits.h"

#include "networking_http/web_service_settings.h"

#include <QNetworkReply>

namespace vesk::networking {

RequestLimits::RequestLimits(QNetworkReply& reply, qint64 bodySize)
    : bodySize_(bodySize)
{
    for (QTimer* timer : {&silence_, &deadline_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, &reply, &QNetworkReply::abort);
    }
    if (bodySize == 0) {
        deadline_.start(RequestTimeLimit());
        return;
    }
    silence_.start(RequestTimeout());
    // For a body sent only once Qt reports the bytes sent so far as the total too: the body's own
    // size tells when all of it has left.
    QObject::connect(&reply, &QNetworkReply::uploadProgress, &silence_,
                     [this](qint64 sent, qint64) { BodyProgress(sent); });
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &deadline_, [this] { ReplyProgress(); });
    QObject::connect(&reply, &QNetworkReply::downloadProgress, &deadline_, [this] { ReplyProgress(); });
}

void RequestLimits::BodyProgress(qint64 sent)
{
    if (replyStarted_ || bodyLeft_)
        return;
    if (sent < bodySize_) {
        silence_.start(RequestTimeout());
        return;
    }
    bodyLeft_ = true;
    silence_.stop();
    deadline_.start(UploadReplyAllowance(bodySize_));
}

void RequestLimits::ReplyProgress()
{
    silence_.start(RequestTimeout());
    if (replyStarted_)
        return;
    replyStarted_ = true;
    deadline_.start(RequestTimeLimit());
}

} // namespace vesk::networking
