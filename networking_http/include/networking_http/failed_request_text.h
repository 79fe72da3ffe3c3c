#pragma once

// The user's words for a request to the web service that failed. Every window that reports such a
// failure takes its text from here, so that none quotes a raw reply or a network layer's code.

#include "networking_http/network_api_interface.h"

#include <optional>
#include <string>

namespace vesk::networking {

// Why no HTTP reply came, as far as the caller knows.
enum class NetworkFailure {
    None,     // a reply came, or the caller cannot tell
    NoAnswer, // the service did not answer in time, or closed the connection without a reply
    Error,    // any other network error: no connection, unknown host, refused, TLS failure
};

// The text of a failed request. With an HTTP status, the status and the service's "message" text
// when it has one (the body itself never); status 200 means the reply could not be read. Without a
// status (0), NoAnswerText() for NoAnswer, else the network-error text. The status wins over any
// network failure the layer below also reported.
std::string FailedRequestText(int httpStatus, const std::string& body, NetworkFailure failure);
// The same for a client result, whose status 0 is a network error.
std::string FailedRequestText(const NetworkApiInterface::RequestResultBase& result);

// The one wording for a service that did not answer (a time-out, or no reply at all).
std::string NoAnswerText();
// The one wording for any other network error.
std::string NetworkErrorText();

// The "message" member of a reply body that is a JSON object holding it as a string.
std::optional<std::string> ServiceMessageText(const std::string& body);

} // namespace vesk::networking
