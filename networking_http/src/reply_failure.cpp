#include "reply_failure.h"

namespace vesk::networking {

NetworkFailure FailureOfReply(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return NetworkFailure::None;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    // The connection closed before the reply, and the body could not be sent again.
    case QNetworkReply::ContentReSendError:
        return NetworkFailure::NoAnswer;
    default:
        // Qt numbers the failures of the connection and of a proxy below the content errors.
        return error < QNetworkReply::ContentAccessDenied ? NetworkFailure::Error : NetworkFailure::None;
    }
}

} // namespace vesk::networking
