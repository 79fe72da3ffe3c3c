/*
 * Puts a failed request into words for the user, choosing by HTTP status first and by the kind of
 * network failure only when there is no status.
 */
#include "networking_http/failed_request_text.h"

#include <rapidjson/document.h>

namespace vesk::networking {

namespace {

std::string Trimmed(const std::string& text)
{
    constexpr char kBlanks[] = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    // The earlier check guarantees a non-blank character, so the last one exists too: " ab " gives
    // first 1, last 2 and length 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

// Status 200 lands here only as a failure, so the body must have been unreadable. Status 404 with
// {"message": " No show "} gives: The web service answered with HTTP status 404: "No show".
std::string FailedRequestText(int httpStatus, const std::string& body, NetworkFailure failure)
{
    if (httpStatus == NetworkApiInterface::API_SUCCESS)
        return "The web service's reply could not be read.";
    if (httpStatus != 0) {
        const std::string status = "The web service answered with HTTP status " + std::to_string(httpStatus);
        const std::string message = Trimmed(ServiceMessageText(body).value_or(std::string()));
        return message.empty() ? status + "." : status + ": \"" + message + "\".";
    }
    return failure == NetworkFailure::NoAnswer ? NoAnswerText() : NetworkErrorText();
}

std::string FailedRequestText(const NetworkApiInterface::RequestResultBase& result)
{
    return FailedRequestText(result.code, result.message, result.failure);
}

std::string NoAnswerText()
{
    return "The web service did not answer.";
}

std::string NetworkErrorText()
{
    return "There has been a network error. Please check your network connection and try again.";
}

std::string FileNotStoredText(const std::string& reason)
{
    return "The file could not be stored: " + reason + ".";
}

// Returns nothing for a body without a string "message", but an empty string for an empty one. The
// explicit length keeps embedded null characters.
std::optional<std::string> ServiceMessageText(const std::string& body)
{
    rapidjson::Document document;
    if (document.Parse(body.data(), body.size()).HasParseError() || !document.IsObject())
        return std::nullopt;
    if (!document.HasMember("message") || !document["message"].IsString())
        return std::nullopt;
    const auto& text = document["message"];
    return std::string(text.GetString(), text.GetStringLength());
}

} // namespace vesk::networking
