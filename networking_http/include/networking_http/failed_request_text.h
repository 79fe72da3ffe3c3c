#pragma once

// The user's words for a request to the web service that failed, and for a fetched file that could
// not be stored. Every window that reports such a failure takes its text from here, so that none
// quotes a raw reply or a network layer's code.

#include "networking_http/network_api_interface.h"
#include "networking_http/network_failure.h"

#include <optional>
#include <string>

namespace vesk::networking {

// The text of a failed request. With an HTTP status, the status and the service's "message" text
// when it has one (the body itself never); status 200 means the reply could not be read. Without a
// status (0), NoAnswerText() for NoAnswer, else the network-error text. The status wins over any
// network failure the layer below also reported.
std::string FailedRequestText(int httpStatus, const std::string& body, NetworkFailure failure);
// The same for a client result, by its status, body and network failure.
std::string FailedRequestText(const NetworkApiInterface::RequestResultBase& result);

// The one wording for a service that did not answer (a time-out, or no reply at all).
std::string NoAnswerText();
// The one wording for any other network error.
std::string NetworkErrorText();
// The one wording for a fetched file that could not be written on this machine, with the system's
// reason (a full disk, a file size limit, a folder that refuses it).
std::string FileNotStoredText(const std::string& reason);

// The "message" member of a reply body that is a JSON object holding it as a string.
std::optional<std::string> ServiceMessageText(const std::string& body);

} // namespace vesk::networking
