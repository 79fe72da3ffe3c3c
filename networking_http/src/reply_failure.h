#pragma once

// How a network reply that ended with an error is told to the user: Qt stays inside the library.

#include "networking_http/network_failure.h"

#include <QNetworkReply>

namespace vesk::networking {

// NoAnswer for a time-out, an aborted wait or a connection closed before the reply was whole (also
// when a body that is sent only once could not be sent again);
// Error for any other failure of the connection; None when there was none, or when the error only
// reflects the HTTP status the service sent.
NetworkFailure FailureOfReply(QNetworkReply::NetworkError error);

} // namespace vesk::networking
