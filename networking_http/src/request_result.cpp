/*
 * Holds a request's code, message and failure kind. SetMessage stores the body as it came and runs
 * ParseMessage_ only on success; the service's own text is picked out later, when
 * GetDisplayMessage is called.
 */
#include "networking_http/network_api_interface.h"

#include "networking_http/failed_request_text.h"

#include <utility>

namespace vesk::networking {

using Result = NetworkApiInterface::RequestResultBase;

Result::RequestResultBase(RequestResultBase&& other) noexcept
    : code(other.code)
    , message(std::exchange(other.message, {}))
    , failure(other.failure)
    , wholeBodySent(other.wholeBodySent)
{
}

Result& Result::operator=(RequestResultBase&& other) noexcept
{
    code = other.code;
    // The source is left with an empty message, yet a result moved onto itself keeps its text.
    message = std::exchange(other.message, {});
    failure = other.failure;
    wholeBodySent = other.wholeBodySent;
    return *this;
}

Result::~RequestResultBase() = default;

void Result::SetMessage(const std::string& body, bool success)
{
    message = body;
    if (success)
        ParseMessage_();
}

std::string Result::GetDisplayMessage() const
{
    // Falls back to the raw body when no service text is found in it.
    return ServiceMessageText(message).value_or(message);
}

std::string Result::GetMessageString() const
{
    return message;
}

void Result::ParseMessage_() {}

} // namespace vesk::networking
