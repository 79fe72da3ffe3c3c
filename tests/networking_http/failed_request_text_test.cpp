#include "fake_web_service.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vesk::networking::FailedRequestText;
using vesk::networking::NetworkApiInterface;
using vesk::networking::NetworkFailure;

constexpr char kNetworkError[] =
    "There has been a network error. Please check your network connection and try again.";

TEST(FailedRequestText, TellsTheStatusAndTheServicesMessageNeverTheBody)
{
    struct Case {
        int status;
        std::string body;
        NetworkFailure failure;
        std::string text;
    };
    const Case cases[] = {
        {500, R"({"message": "Licence expired"})", NetworkFailure::None,
         R"(The web service answered with HTTP status 500: "Licence expired".)"},
        {401, "{\"message\": \"  Unknown show\\n\"}", NetworkFailure::None,
         R"(The web service answered with HTTP status 401: "Unknown show".)"},
        {404, R"({"message": 404})", NetworkFailure::None, "The web service answered with HTTP status 404."},
        {404, R"({"message": "   "})", NetworkFailure::None,
         "The web service answered with HTTP status 404."},
        {502, "<html><body>Bad Gateway</body></html>", NetworkFailure::None,
         "The web service answered with HTTP status 502."},
        {403, "", NetworkFailure::None, "The web service answered with HTTP status 403."},
        // The layer below reports an error of its own for every HTTP error status.
        {500, "Internal Server Error", NetworkFailure::Error,
         "The web service answered with HTTP status 500."},
        {200, "", NetworkFailure::None, "The web service's reply could not be read."},
        {0, "", NetworkFailure::Error, kNetworkError},
        {0, "", NetworkFailure::None, kNetworkError},
        {0, "", NetworkFailure::NoAnswer, vesk::networking::NoAnswerText()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailedRequestText(c.status, c.body, c.failure), c.text) << c.status << " " << c.body;
}

TEST(FailedRequestText, OfClientResults)
{
    fake::WebService service;
    NetworkApiInterface client(service.BaseUrl());
    service.SetHandler([](const fake::Request&) {
        return fake::Response::Text(500, "<html><title>Internal Server Error</title></html>");
    });
    EXPECT_EQ(FailedRequestText(client.GetLatestLog()), "The web service answered with HTTP status 500.");

    service.SetHandler(
        [](const fake::Request&) { return fake::Response::Text(404, R"({"message": "No such show"})"); });
    EXPECT_EQ(FailedRequestText(client.GetAvailableLogs()),
              R"(The web service answered with HTTP status 404: "No such show".)");

    // Port 1 on loopback: nothing listens there.
    NetworkApiInterface unreachable("http://127.0.0.1:1");
    EXPECT_EQ(FailedRequestText(unreachable.GetShowInfo()), kNetworkError);
}

} // namespace
