#pragma once

#include <chrono>
#include <string>

namespace vesk::networking {

// Process-wide settings of the web-service client. The owner supplies the base address; every
// operation, the show download and the upload included, reads this one value.
void SetDefaultBaseUrl(const std::string& baseUrl);
std::string DefaultBaseUrl();

// How long one request to the service waits while nothing arrives or leaves before it gives up,
// 15 seconds unless set.
void SetRequestTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds RequestTimeout();

// How long one request to the service waits, from the moment its body has left, however slowly its
// reply still arrives, before it gives up: 30 seconds unless set. A body still sending is cut only by
// RequestTimeout(). File fetches have their own limit.
void SetRequestTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds RequestTimeLimit();

// Upper bound of one file fetch, five minutes unless set.
void SetFetchTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds FetchTimeout();

} // namespace vesk::networking
