/*
 * Checks what the client sends to the web service, what it makes of the replies and when it gives
 * up. The fixture starts a fake service and makes its address the default, so clients built by the
 * tests and the upload function, which takes no address, both reach it. A test sets the handler
 * and any limits first, makes the call, and then reads the recorded requests. The last tests deal
 * with uploads that get no reply or a slow one, where the client must not send twice and must
 * apply the right limit at each stage.
 */
#include "client_limits.h"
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

using namespace std::chrono_literals;
using vesk::core::CredentialBytes;
using vesk::networking::NetworkApiInterface;

// The same hex digits reappear in the query, as hash=c0ffee01 here and as director_code=beef for
// the editor code.
const CredentialBytes kCredential = CredentialBytes::FromHex("c0ffee01");
const CredentialBytes kEditorCode = CredentialBytes::FromHex("beef");

class RequestTest : public testing::Test {
protected:
    RequestTest()
    {
        // Default reply for tests that set no handler: an empty JSON object, which counts as a
        // good answer.
        service.SetHandler([](const fake::Request&) { return fake::Response::Text(200, "{}"); });
        vesk::networking::SetDefaultBaseUrl(service.BaseUrl());
    }

    NetworkApiInterface Client(bool withEditorCode = false)
    {
        NetworkApiInterface client(service.BaseUrl());
        // Without the flag the client has no editor code, and calls that need one throw.
        if (withEditorCode)
            client.SetLicenseInfo(kCredential, kEditorCode, vesk::core::PRODUCT_TYPE_QUENTA);
        else
            client.SetLicenseInfo(kCredential, vesk::core::PRODUCT_TYPE_QUENTA);
        return client;
    }

    // Returns a blank request if none came, so the caller's checks fail normally instead of
    // reading from an empty list. EXPECT is used because a GoogleTest ASSERT cannot stand in a
    // function that returns a value.
    fake::Request OnlyRequest() const
    {
        const auto requests = service.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? fake::Request{} : requests.front();
    }

    fake::WebService service;
};

// The timestamp differs from run to run; with a fixed T in its place the whole target can be
// compared as text.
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
    // Keys are sorted by their bytes, so major_version and minor_version go between hash and
    // timestamp in the two version calls below.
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
        // OnlyRequest expects a single request, so those of the previous case have to go first.
        service.ResetCounters();
        auto client = Client(/*withEditorCode=*/true); // never sent on these calls
        c.call(client);
        const auto request = OnlyRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(withoutTimestamp(request.target), c.target);
        EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
        // All parameters travel in the query, so the POST has no body.
        EXPECT_EQ(request.body, "");
    }
}

TEST_F(RequestTest, TimestampIsTheCurrentSecond)
{
    // Cut to whole seconds like the timestamp itself, so the inclusive bounds hold even if the
    // second changes during the request.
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
    // The zero byte and 0xff show that the body is sent as raw bytes, neither cut at a null nor
    // converted as text.
    const vesk::core::DataVector bytes{'{', 0, 0xff, '}'};
    const auto result = Client(true).SendChangelogByVersion(bytes, 4, 0);
    EXPECT_EQ(result.code, 200);
    EXPECT_NE(result.payload, nullptr);
    const auto request = OnlyRequest();
    // The upload names its keys version_major and version_minor, not major_version and
    // minor_version as the link request does, so they sort after type.
    EXPECT_EQ(
        withoutTimestamp(request.target),
        "/sendchangelogbyversion?director_code=beef&hash=c0ffee01&timestamp=T&type=Quenta&version_major=4&"
        "version_minor=0");
    // The length is given because the literal contains a null character and would otherwise end
    // after the brace.
    EXPECT_EQ(request.body, std::string("{\0\xff}", 4));
}

TEST_F(RequestTest, EditorCallWithoutEditorCodeThrowsBeforeAnyRequest)
{
    auto client = Client(false);
    try {
        client.SendChangelogByVersion({1, 2}, 1, 0);
        // Reached only if the call returns, which would mean the missing editor code went
        // unnoticed.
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
    // Unlike the other operations this one sends neither timestamp nor type, even though the
    // client knows the product type.
    EXPECT_EQ(request.target, "/test?hash=c0ffee01");
    EXPECT_EQ(request.headers.at("content-type"), "application/octet-stream");
}

TEST(Escape, PercentEncodesEverythingButUnreservedBytes)
{
    // Escape only converts text, so no service has to listen at this address.
    const NetworkApiInterface client("http://127.0.0.1:1");
    // Encoding works on UTF-8 bytes: the two bytes of an accented e become %C3%A9. A lone 0xff is
    // not valid UTF-8 and turns into the replacement character U+FFFD, whose bytes are EF BF BD.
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
    // The temporary stream is closed at the end of the statement, so the upload finds the complete
    // file.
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
    // The console gets the bare code and message, while the caller's failure text is the full
    // sentence for the user.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "result.code = 401\nresult.message = no\n");
    EXPECT_EQ(failure, R"(The web service answered with HTTP status 401: "no".)");
}

// Only a service that took the whole file may have it without having answered.
TEST_F(RequestTest, UploadChangelogTellsWhetherNoReplyCameToTheWholeFile)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("Show-2.0.logdata").toStdString();
    std::ofstream(path, std::ios::binary) << "{\"format\":1}";
    const struct {
        const char* name;
        std::string baseUrl;
        fake::Response response;
        // True only if the whole file left and nothing came back. A status 500 is a reply, and
        // without a connection the file was not sent at all.
        bool noReply;
    } cases[] = {
        {"refused", service.BaseUrl(), fake::Response::Text(500, "{}"), false},
        {"closed without a reply", service.BaseUrl(), fake::Response::Dropped(), true},
        {"no connection", "http://127.0.0.1:1", fake::Response::Text(200, "{}"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case points the shared address away from the service; the fixture of the next
        // test sets it again.
        vesk::networking::SetDefaultBaseUrl(c.baseUrl);
        service.SetHandler([&c](const fake::Request&) { return c.response; });
        // Starts as the opposite of the expected value, so the upload must write it in every case,
        // false included.
        bool noReply = !c.noReply;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(vesk::networking::UploadChangelog({0xbe}, path, 2, 0, kCredential,
                                                       vesk::core::PRODUCT_TYPE_QUENTA, nullptr, &noReply));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(noReply, c.noReply);
    }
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
    // One file is missing; the other two cases have a real file but a version number just outside
    // 0 to 255, the range of one byte.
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
    // Without an answer there is no message either, so a caller has to go by the code and not by
    // the text being empty.
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.payload, nullptr);
    EXPECT_EQ(result.GetDisplayMessage(), "");
}

TEST_F(RequestTest, EveryRequestGivesUpOnASilentServiceAfterTheRequestTimeOut)
{
    service.SetHandler([](const fake::Request&) { return fake::Response::NoReply(); });
    // An upload that has left waits for its reply no longer than the allowance's cap.
    const fake::ClientLimitsGuard limits({.silence = 300ms, .allowanceCap = 300ms});
    // The operations return different result types; wrapping each to return its code lets one loop
    // run them all.
    const std::vector<std::function<int(NetworkApiInterface&)>> calls = {
        [](NetworkApiInterface& client) { return client.GetShowInfo().code; },
        [](NetworkApiInterface& client) { return client.GetAllShowFiles().code; },
        [](NetworkApiInterface& client) {
            return client.SendChangelogByVersion({1, 2, 3}, 2, 0).code;
        },
        [](NetworkApiInterface& client) { return client.Test().code; },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // The upload among the calls would throw without an editor code.
        NetworkApiInterface client = Client(true);
        EXPECT_EQ(calls[i](client), 0) << i;
    }
    // One request per call: a time-out does not lead to another try.
    EXPECT_EQ(service.Requests().size(), calls.size());
}

TEST_F(RequestTest, AnUploadIsSentOnceWhenTheServiceClosesWithoutAReply)
{
    service.SetHandler([](const fake::Request&) { return fake::Response::Dropped(); });
    testing::internal::CaptureStderr();
    const auto result = Client(true).SendChangelogByVersion({'{', '}'}, 3, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The service may have acted on the first upload before closing, so sending it again could
    // apply it twice.
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(vesk::networking::FailedRequestText(result), vesk::networking::NoAnswerText());
}

// An upload is cut by silence while its body leaves, by the allowance from its last byte to the
// reply's headers (the kernel takes a body long before the service has read it), and from the
// headers by silence and the limit in all. Each case is timed by the test's own clock; a limit may
// end a request later on a loaded machine, never sooner.
TEST_F(RequestTest, TheLimitInAllOfAnUploadCountsFromItsReplysHeaders)
{
    // The service takes the first 16 MB at 32 KB every 5 ms, at least 2.56 s, and the rest at once.
    // The rest is more than the kernel's socket buffers hold (4 MB by default), so the body leaves
    // the client only after the slow part has.
    const vesk::core::DataVector leavesSlowly((16 << 20) + (8 << 20), 'x');
    // A body the kernel's socket buffers take at once, or nearly: the service reads it after it has left, at
    // 32 KB every 15 ms, at least 1.4 s.
    const vesk::core::DataVector readAfterItLeft(3 << 20, 'x');
    // Two pieces of 32 KiB. The wait for a reply is the limit in all plus a share per piece: 300
    // ms + 2 x 500 ms = 1300 ms. At 10 s per piece it would be 20.3 s, so the cap of 800 ms
    // applies instead.
    const vesk::core::DataVector small(64 << 10, 'x');
    // 42 bytes at 50 ms each take about 2.1 s, well past the 500 ms limit. Leading blanks are
    // valid JSON, so the reply would give 200 if it were allowed to finish.
    const std::string trickled = std::string(40, ' ') + "{}";
    struct Case {
        const char* name;
        // A reference, so that bodies of up to 24 MB are not copied into the table; the vectors
        // are declared before it and outlive it.
        const vesk::core::DataVector& body;
        // How much of the body the service reads slowly, in pieces of 32 KB; 0 means it reads at
        // full speed.
        std::size_t slowBytes;
        std::chrono::milliseconds readEvery;
        // Limits a row does not name keep the defaults of ClientLimits.
        fake::ClientLimits limits;
        fake::Response response;
        int code;
        // The request lasts at least this long, and at most 10 s longer when `endsBy` is set.
        std::chrono::milliseconds lastsAtLeast;
        // Set where the test also has to show that the request was cut in good time.
        bool endsBy;
    };
    // The first two rows last longer than their limit in all and still succeed, because that limit
    // starts at the reply's headers. In the second, 96 pieces at 15 ms take 1.44 s, against 200 ms
    // in all, but the allowance is 200 ms + 96 x 100 ms = 9.8 s.
    const Case cases[] = {
        {"a body leaving for longer than the silence, answered at once",
         leavesSlowly,
         16 << 20,
         5ms,
         {.silence = 3s, .inAll = 500ms},
         fake::Response::Text(200, "{}"),
         200,
         2500ms,
         false},
        {"a body read long after it left, within the allowance",
         readAfterItLeft,
         3 << 20,
         15ms,
         {.silence = 3s, .inAll = 200ms, .allowancePer32KiB = 100ms},
         fake::Response::Text(200, "{}"),
         200,
         1400ms,
         false},
        {"no reply: cut at the allowance",
         small,
         0,
         0ms,
         {.inAll = 300ms, .allowancePer32KiB = 500ms, .allowanceCap = 1min},
         fake::Response::NoReply(),
         0,
         1300ms,
         true},
        {"no reply: cut at the allowance's cap",
         small,
         0,
         0ms,
         {.inAll = 300ms, .allowancePer32KiB = 10s, .allowanceCap = 800ms},
         fake::Response::NoReply(),
         0,
         800ms,
         true},
        {"a reply trickling past the limit",
         small,
         0,
         0ms,
         {.silence = 3s, .inAll = 500ms},
         fake::Response::Trickled(200, trickled, 50ms),
         0,
         500ms,
         false},
        {"a reply silent after its headers",
         small,
         0,
         0ms,
         {.silence = 300ms, .inAll = 1min},
         fake::Response::Trickled(200, "{ }", 2s),
         0,
         300ms,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before the call, as the upload runs under these limits.
        const fake::ClientLimitsGuard limits(c.limits);
        service.ResetCounters();
        service.SetSlowUpload(c.slowBytes, 32 << 10, c.readEvery);
        service.SetHandler([&c](const fake::Request&) { return c.response; });
        // A steady clock is not moved by changes to the system time, which would falsify the
        // measured span.
        const auto start = std::chrono::steady_clock::now();
        const auto result = Client(true).SendChangelogByVersion(c.body, 3, 0);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.code, c.code);
        // Holds for the rows that are cut as well: each cut comes after the body has left, while
        // waiting for the reply or reading it.
        EXPECT_TRUE(result.wholeBodySent);
        // A timer may round its start down by a millisecond.
        EXPECT_GE(took, c.lastsAtLeast - 2ms);
        // Ten seconds of slack still tell the limits apart: without the cap the fourth row would
        // take 20.3 s, and the last would run into its limit of one minute if silence did not end
        // it.
        if (c.endsBy)
            EXPECT_LT(took, c.lastsAtLeast + 10s);
        const auto requests = service.Requests();
        EXPECT_EQ(requests.size(), 1u);
        // Guards against indexing an empty list; the check then fails on the size 0. The full body
        // must have arrived even where the reply was cut.
        EXPECT_EQ(requests.empty() ? 0 : requests[0].body.size(), c.body.size());
    }
}

} // namespace
