#include "fake_web_service.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"
#include "networking_http/upload_changelog.h"
#include "networking_http/web_service_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <regex>

namespace {

using vesk::core::CredentialBytes;
using vesk::networking::NetworkApiInterface;

const CredentialBytes kCredential = CredentialBytes::FromHex("c0ffee01");
const CredentialBytes kEditorCode = CredentialBytes::FromHex("beef");

class RequestTest : public testing::Test {
protected:
    RequestTest()
    {
        service.SetHandler([](const fake::Request&) { return fake::Response::Text(200, "{}"); });
        vesk::networking::SetDefaultBaseUrl(service.BaseUrl());
    }

    NetworkApiInterface Client(bool withEditorCode = false)
    {
        NetworkApiInterface client(service.BaseUrl());
        if (withEditorCode)
            client.SetLicenseInfo(kCredential, kEditorCode, vesk::core::PRODUCT_TYPE_QUENTA);
        else
            client.SetLicenseInfo(kCredential, vesk::core::PRODUCT_TYPE_QUENTA);
        return client;
    }

    fake::Request OnlyRequest() const
    {
        const auto requests = service.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? fake::Request{} : requests.front();
    }

    fake::WebService service;
};

std::string withoutTimestamp(const std::string& target)
{
    return std::regex_replace(target, std::regex("timestamp=[0-9]+"), "timestamp=T");
}

TEST_F(RequestTest, EveryOperationPostsItsEndpointWithTheStandardKeysInByteOrder)
{
    struct Case {
        std::function<void(NetworkApiInterface&)> call;
        std::string target;
    };
    const std::string standard = "hash=c0ffee01&timestamp=T&type=Quenta";
    const Case cases[] = {
        {[](auto& c) { c.GetShowInfo(); }, "/getshowinfo?" + standard},
        {[](auto& c) { c.GetAllShowFiles(); }, "/getallshowfiles?" + standard},
        {[](auto& c) { c.GetAllOrveloFiles(); }, "/getorvelofiles?" + standard},
        {[](auto& c) { c.GetAvailableLogs(); }, "/getavailablelogs?" + standard},
        {[](auto& c) { c.GetLatestLog(); }, "/getlatestlog?" + standard},
        {[](auto& c) { c.GetChangelogLinkByVersion(3, 1); },
         "/getchangeloglinkbyversion?hash=c0ffee01&major_version=3&minor_version=1&timestamp=T&type=Quenta"},
        {[](auto& c) { c.GetChangelogLinkByVersion(0, 0); },
         "/getchangeloglinkbyversion?hash=c0ffee01&major_version=0&minor_version=0&timestamp=T&type=Quenta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        service.ResetCounters();
        auto client = Client(/*withEditorCode=*/true); // never sent on these calls
        c.call(client);
        const auto request = OnlyRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(withoutTimestamp(request.target), c.target);
        EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
        EXPECT_EQ(request.body, "");
    }
}

TEST_F(RequestTest, TimestampIsTheCurrentSecond)
{
    const auto before =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    Client().GetLatestLog();
    const auto after =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::smatch match;
    const std::string target = OnlyRequest().target;
    ASSERT_TRUE(std::regex_search(target, match, std::regex("timestamp=([0-9]+)")));
    const long long stamp = std::stoll(match[1]);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

TEST_F(RequestTest, UploadSendsTheEditorCodeAndTheBytes)
{
    const vesk::core::DataVector bytes{'{', 0, 0xff, '}'};
    const auto result = Client(true).SendChangelogByVersion(bytes, 4, 0);
    EXPECT_EQ(result.code, 200);
    EXPECT_NE(result.payload, nullptr);
    const auto request = OnlyRequest();
    EXPECT_EQ(
        withoutTimestamp(request.target),
        "/sendchangelogbyversion?director_code=beef&hash=c0ffee01&timestamp=T&type=Quenta&version_major=4&"
        "version_minor=0");
    EXPECT_EQ(request.body, std::string("{\0\xff}", 4));
}

TEST_F(RequestTest, EditorCallWithoutEditorCodeThrowsBeforeAnyRequest)
{
    auto client = Client(false);
    try {
        client.SendChangelogByVersion({1, 2}, 1, 0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Editor call made without including Editor Code.");
    }
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(RequestTest, TestOperationGetsWithOnlyTheCredential)
{
    const auto result = Client().Test();
    EXPECT_EQ(result.code, 200);
    const auto request = OnlyRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/test?hash=c0ffee01");
    EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
}

TEST(Escape, PercentEncodesEverythingButUnreservedBytes)
{
    const NetworkApiInterface client("http://127.0.0.1:1");
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a%20b"},       {"&=/+", "%26%3D%2F%2B"}, {"~-._", "~-._"}, {"AZaz09", "AZaz09"},
        {"\xc3\xa9", "%C3%A9"}, {"\xff", "%EF%BF%BD"},    {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(client.Escape(text), escaped) << text;
}

TEST_F(RequestTest, UploadChangelogPostsTheFileThroughTheSharedBaseAddress)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("Show-2.0.logdata").toStdString();
    std::ofstream(path, std::ios::binary) << "{\"format\":1}";
    EXPECT_TRUE(vesk::networking::UploadChangelog({0xbe, 0xef}, path, 2, 0, kCredential,
                                                  vesk::core::PRODUCT_TYPE_QUENTA));
    const auto request = OnlyRequest();
    EXPECT_EQ(request.path, "/sendchangelogbyversion");
    EXPECT_EQ(request.body, "{\"format\":1}");

    service.SetHandler(
        [](const fake::Request&) { return fake::Response::Text(401, "{\"message\":\"no\"}"); });
    testing::internal::CaptureStdout();
    std::string failure;
    EXPECT_FALSE(vesk::networking::UploadChangelog({0xbe}, path, 2, 0, kCredential,
                                                   vesk::core::PRODUCT_TYPE_QUENTA, &failure));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "result.code = 401\nresult.message = no\n");
    EXPECT_EQ(failure, R"(The web service answered with HTTP status 401: "no".)");
}

TEST_F(RequestTest, UploadChangelogRefusesWithoutRequest)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("Show-256.0.logdata").toStdString();
    std::ofstream(path) << "{}";
    struct Case {
        std::string path;
        int major, minor;
    };
    const Case cases[] = {
        {folder.filePath("missing.logdata").toStdString(), 1, 0}, {path, 256, 0}, {path, 1, -1}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(vesk::networking::UploadChangelog({0xbe}, c.path, c.major, c.minor, kCredential,
                                                       vesk::core::PRODUCT_TYPE_QUENTA));
        testing::internal::GetCapturedStdout();
    }
    EXPECT_TRUE(service.Requests().empty());
}

TEST(Request, NoConnectionGivesCodeZeroAndNoMessage)
{
    // Port 1 on loopback: nothing listens there.
    NetworkApiInterface client("http://127.0.0.1:1");
    client.SetLicenseInfo(kCredential, vesk::core::PRODUCT_TYPE_QUENTA);
    const auto result = client.GetShowInfo();
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.payload, nullptr);
    EXPECT_EQ(result.GetDisplayMessage(), "");
}

TEST_F(RequestTest, EveryRequestGivesUpOnASilentServiceAfterTheRequestTimeOut)
{
    service.SetHandler([](const fake::Request&) { return fake::Response::NoReply(); });
    vesk::networking::SetRequestTimeout(std::chrono::milliseconds(300));
    const std::vector<std::function<int(NetworkApiInterface&)>> calls = {
        [](NetworkApiInterface& client) { return client.GetShowInfo().code; },
        [](NetworkApiInterface& client) { return client.GetAllShowFiles().code; },
        [](NetworkApiInterface& client) {
            return client.SendChangelogByVersion({1, 2, 3}, 2, 0).code;
        },
        [](NetworkApiInterface& client) { return client.Test().code; },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        NetworkApiInterface client = Client(true);
        EXPECT_EQ(calls[i](client), 0) << i;
    }
    vesk::networking::SetRequestTimeout(std::chrono::seconds(15));
    EXPECT_EQ(service.Requests().size(), calls.size());
}

TEST_F(RequestTest, AnUploadIsSentOnceWhenTheServiceClosesWithoutAReply)
{
    service.SetHandler([](const fake::Request&) { return fake::Response::Dropped(); });
    testing::internal::CaptureStderr();
    const auto result = Client(true).SendChangelogByVersion({'{', '}'}, 3, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(vesk::networking::FailedRequestText(result), vesk::networking::NoAnswerText());
}

// The limit in all counts once the body has left: an upload that outlasts the limit, never silent for
// as long as the transfer time-out, is answered; a reply that then trickles past the limit is not.
TEST_F(RequestTest, TheLimitInAllCountsFromTheLastByteOfTheBody)
{
    using namespace std::chrono_literals;
    // The service takes the first 16 MB at 32 KB every 5 ms, at least 2.56 s, and the rest at once.
    // The rest is more than the kernel's socket buffers hold (4 MB by default), so the body leaves
    // the client only after the slow part has.
    constexpr std::size_t kSlowBytes = 16 << 20;
    const vesk::core::DataVector slowBody(kSlowBytes + (8 << 20), 'x');
    const vesk::core::DataVector smallBody(1024, 'x');
    struct Case {
        const char* name;
        const vesk::core::DataVector& body;
        bool slowUpload;
        std::chrono::milliseconds limit;
        fake::Response response;
        int code;
    };
    const Case cases[] = {
        {"a slow upload answered at once", slowBody, true, 2s, fake::Response::Text(200, "{}"), 200},
        {"a reply trickling past the limit", smallBody, false, 500ms,
         fake::Response::Trickled(200, std::string(40, ' ') + "{}", 50ms), 0},
    };
    vesk::networking::SetRequestTimeout(3s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.ResetCounters();
        service.SetSlowUpload(c.slowUpload ? kSlowBytes : 0, 32 << 10, 5ms);
        service.SetHandler([&c](const fake::Request&) { return c.response; });
        vesk::networking::SetRequestTimeLimit(c.limit);
        const auto start = std::chrono::steady_clock::now();
        const auto result = Client(true).SendChangelogByVersion(c.body, 3, 0);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.code, c.code);
        if (c.slowUpload)
            EXPECT_GT(took, c.limit) << "an upload that does not outlast the limit shows nothing";
        const auto requests = service.Requests();
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests.empty() ? 0 : requests[0].body.size(), c.body.size());
    }
    vesk::networking::SetRequestTimeout(15s);
    vesk::networking::SetRequestTimeLimit(30s);
}

} // namespace
