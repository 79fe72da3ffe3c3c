/*
 * Checks the wording a user gets when a request to the web service fails. The first test calls the
 * text function directly with a status, a body and a failure kind. The second sends real requests
 * through the client to a fake service, whose handler is exchanged for each case, and turns the
 * result of each into text. The time limits are set through free functions and not on the client,
 * so each case sets both before its request and the test puts them back at the end.
 */
#include "fake_web_service.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"
#include "networking_http/web_service_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using vesk::networking::FailedRequestText;
using vesk::networking::NetworkApiInterface;
using vesk::networking::NetworkFailure;

// Expected when the status is 0 and the failure kind is not NoAnswer, as with a refused
// connection.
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
    // A message is quoted only if it is a JSON string with something left after trimming: "
    // Unknown show\n" gives "Unknown show", while the number 404 and three blanks give the status
    // alone. With status 0 the failure kind picks the text.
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

// Every request to the service, whatever the service does, ends with a text the user can read.
TEST(FailedRequestText, OfClientResults)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        fake::Response response;
        std::string text;
        // Expected result code; 0 also stands for a reply that began with status 200 but was cut
        // off before its end.
        int code;
        // Limits lowered for the case; the others keep their product values.
        std::chrono::milliseconds quietFor = 15s;
        std::chrono::milliseconds inAll = 30s;
    };
    const fake::Response silent = fake::Response::NoReply();
    const fake::Response dropped = fake::Response::Dropped();
    // A whole version reply, one byte at a time: without a limit in all it would arrive and be read.
    const fake::Response trickle = fake::Response::Trickled(200, R"({"major": 4, "minor": 0})", 100ms);
    // The trickled body has 24 bytes, 100 ms apart, so it needs about 2.4 s. That breaks the 500
    // ms limit in all but leaves no gap near 15 s, which shows that the two limits work
    // separately.
    const Case cases[] = {
        {"a page of status 500", fake::Response::Text(500, "<html><body><h1>500</h1></body></html>"),
         "The web service answered with HTTP status 500.", 500},
        {"a message that is a number", fake::Response::Text(404, R"({"message": 404})"),
         "The web service answered with HTTP status 404.", 404},
        {"a message", fake::Response::Text(404, R"({"message": "No such show"})"),
         R"(The web service answered with HTTP status 404: "No such show".)", 404},
        {"never answers", silent, vesk::networking::NoAnswerText(), 0, 300ms},
        {"closes without a reply", dropped, vesk::networking::NoAnswerText(), 0},
        {"trickles", trickle, vesk::networking::NoAnswerText(), 0, 15s, 500ms},
    };
    // Declared after the cases, so it is destroyed before them and its handler cannot outlive the
    // row it refers to.
    fake::WebService service;
    NetworkApiInterface client(service.BaseUrl());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vesk::networking::SetRequestTimeout(c.quietFor);
        vesk::networking::SetRequestTimeLimit(c.inAll);
        service.SetHandler([&c](const fake::Request&) { return c.response; });
        testing::internal::CaptureStderr();
        const auto result = client.GetLatestLog();
        // Reading what an aborted reply holds makes Qt warn.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.payload, nullptr);
        EXPECT_EQ(FailedRequestText(result), c.text);
    }
    // Later tests in the same program would otherwise run with the last row's 500 ms limit.
    vesk::networking::SetRequestTimeout(15s);
    vesk::networking::SetRequestTimeLimit(30s);

    // Port 1 on loopback: nothing listens there.
    NetworkApiInterface unreachable("http://127.0.0.1:1");
    // A refused connection counts as a network error, unlike a connection that was made and then
    // closed without a reply.
    EXPECT_EQ(FailedRequestText(unreachable.GetShowInfo()), kNetworkError);
}

} // namespace
