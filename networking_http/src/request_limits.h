#pragma once

// The time limits of one request to the service, kept by aborting its reply. A request without a
// body gives up after RequestTimeout() of silence (the reply's own transfer time-out) and
// RequestTimeLimit() after its start. An upload is posted without a transfer time-out, since Qt
// cannot change it once the request has started; its limits count here, by phase: while the body
// leaves, RequestTimeout() of silence; once all of it has left and until the reply's headers, only
// UploadReplyAllowance(); from the headers, RequestTimeout() of silence and RequestTimeLimit() in
// all (web_service_settings.h).

#include <QTimer>

class QNetworkReply;

namespace vesk::networking {

class RequestLimits {
public:
    RequestLimits(QNetworkReply& reply, qint64 bodySize);

    // True once the whole body had left (the kernel took it, which says nothing of the service).
    bool WholeBodyLeft() const { return bodyLeft_; }

private:
    void BodyProgress(qint64 sent);
    void ReplyProgress();

    const qint64 bodySize_;
    QTimer silence_;
    QTimer deadline_;
    bool bodyLeft_ = false;
    bool replyStarted_ = false;
};

} // namespace vesk::networking
