#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vesk::networking {

// Process-wide settings of the web-service client. The owner supplies the base address; every
// operation, the show download and the upload included, reads this one value.
void SetDefaultBaseUrl(const std::string& baseUrl);
std::string DefaultBaseUrl();

// How long one request to the service waits while nothing arrives or leaves before it gives up,
// 15 seconds unless set. An upload counts it only while its body leaves and from its reply's
// headers on.
void SetRequestTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds RequestTimeout();

// How long one request to the service waits in all, however slowly its reply still arrives, before
// it gives up: 30 seconds unless set. A request without a body counts it from its start, an upload
// from its reply's headers.
void SetRequestTimeLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds RequestTimeLimit();

// How long an upload waits for its reply's headers once its whole body has left: RequestTimeLimit()
// plus UploadAllowancePer32KiB() (1 second unless set) for each 32 KiB of the body, at most
// UploadAllowanceCap() (5 minutes unless set). The body has left once the kernel took it, long
// before the service may have read it: the allowance is the service's time to take it.
void SetUploadAllowancePer32KiB(std::chrono::milliseconds perChunk);
std::chrono::milliseconds UploadAllowancePer32KiB();
void SetUploadAllowanceCap(std::chrono::milliseconds cap);
std::chrono::milliseconds UploadAllowanceCap();
std::chrono::milliseconds UploadReplyAllowance(std::int64_t bodyBytes);

// Upper bound of one file fetch, five minutes unless set.
void SetFetchTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds FetchTimeout();

} // namespace vesk::networking
