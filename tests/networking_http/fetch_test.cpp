/*
 * Downloads from a fake web service and compares what ends up on disk, on the console, in the
 * callbacks and in the downloader's failure text. A test first sets the reply with Serve, then
 * calls Fetch, which hands a progress observer to the downloader and keeps a share of its metrics.
 * Two downloaders are covered: one prints a result line and may leave the body of a refused reply
 * in the target, the other replaces the target only after a good reply.
 */
#include "fake_web_service.h"
#include "networking_http/download_callbacks.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/synchronous_downloader.h"
#include "networking_http/web_service_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

namespace {

using namespace vesk::networking;

// Gives an empty string for a file that cannot be opened, so an expected "" does not tell a
// missing file from an empty one.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// GoogleTest builds a new fixture for each test, so the recorded failures and progress start
// empty. Within one test they pile up across fetches unless the test clears them.
class FetchTest : public testing::Test {
protected:
    FetchTest()
    {
        callbacks->failureCallback = [this](std::string text) { failures.push_back(text); };
        callbacks->fileProgressCallback = [this](std::string, uint64_t done, uint64_t total) {
            progress.emplace_back(done, total);
        };
    }

    void Serve(fake::Response response)
    {
        // The handler holds its own copy of the response, so callers may pass a temporary.
        service.SetHandler([response](const fake::Request&) { return response; });
    }

    // Fetches /file into out; returns what the transfer wrote to standard output.
    std::string Fetch(bool& ok, const std::string& out)
    {
        // This downloader is gone on return; a test that reads failureText afterwards must pass
        // its own to the other overload.
        SynchronousDownloader downloader;
        return Fetch(ok, out, downloader);
    }

    std::string Fetch(bool& ok, const std::string& out, SynchronousDownloader& downloader)
    {
        auto observer = std::make_unique<ProgressCallback>("song.mid");
        observer->SetGuiCallback(callbacks);
        // Taken before the observer is moved into Download, since the test has no access to the
        // observer after that.
        metrics = observer->metrics;
        testing::internal::CaptureStdout();
        ok = downloader.Download(service.BaseUrl() + "/file", out, std::move(observer));
        return testing::internal::GetCapturedStdout();
    }

    // Only builds the path; nothing is created, and the name may lead through a folder that does
    // not exist.
    std::string Target(const char* name) const { return folder.filePath(name).toStdString(); }

    fake::WebService service;
    QTemporaryDir folder;
    std::shared_ptr<DownloadCallbacks> callbacks = std::make_shared<DownloadCallbacks>();
    std::vector<std::string> failures;
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    std::shared_ptr<DownloadMetrics> metrics;
};

TEST_F(FetchTest, StreamsTheBodyAndReportsProgressAndCompletion)
{
    // The odd 17 bytes show up in the console line: 3145745 bytes are 3.0000162 MiB, printed with
    // six significant digits as 3.00002.
    const std::string body(3 * 1024 * 1024 + 17, 'm');
    auto response = fake::Response::Text(200, body);
    Serve(response);
    bool ok = false;
    const std::string line = Fetch(ok, Target("song.mid"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(readFile(Target("song.mid")), body);
    EXPECT_TRUE(failures.empty());
    ASSERT_FALSE(progress.empty());
    // The last report must show the download as complete, with bytes done equal to the total.
    EXPECT_EQ(progress.back(), std::make_pair(uint64_t(body.size()), uint64_t(body.size())));
    EXPECT_EQ(metrics->callbacks, progress.size());
    // The speed pattern also takes exponents and the letters of "inf", so a transfer too short to
    // measure still matches.
    EXPECT_TRUE(std::regex_match(
        line,
        std::regex(
            R"(\[song\.mid\] Download Complete: callbacks: [0-9,]+ totalDownload: 3\.00002 time: [0-9.e-]+ Down Mbps: [0-9.e+inf]+\n)")))
        << line;
}

TEST_F(FetchTest, WithoutALengthThereIsNoProgress)
{
    auto response = fake::Response::Text(200, std::string(100000, 'x'));
    // Without a length the total is unknown: no progress is reported and the metrics stay at 0,
    // though all 100000 bytes reach the file.
    response.sendLength = false;
    Serve(response);
    bool ok = false;
    const std::string line = Fetch(ok, Target("song.mid"));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(progress.empty());
    EXPECT_NE(line.find("callbacks: 0 totalDownload: 0 "), std::string::npos) << line;
    EXPECT_EQ(readFile(Target("song.mid")).size(), 100000u);
}

// The console line keeps the network layer's code and words; the owner is told the HTTP status and
// the service's message, never the body itself.
TEST_F(FetchTest, FailuresTable)
{
    struct Case {
        const char* name;
        fake::Response response;
        // Must match the whole output. As a dot does not match a line break, ".*\n" allows exactly
        // one line.
        std::regex line;
        std::string failure;
        // What readFile returns afterwards; "" also covers a file that is not there.
        std::string fileAfter;
        bool timesOut = false;
    };
    // 100 bytes at 50 ms each take about 5 s, so the 400 ms limit strikes while data is still
    // arriving.
    const auto drip = fake::Response::Trickled(200, std::string(100, 'd'), std::chrono::milliseconds(50));
    const auto silent = fake::Response::NoReply();
    const auto dropped = fake::Response::Dropped();
    // The printed code is not necessarily the HTTP status: 404 prints 203 and 500 prints 401,
    // while 201 and 204 print as they are. Those two are refused as well, although HTTP counts
    // them as success, and the 201 body stays in the file.
    const Case cases[] = {
        {"404 with a message", fake::Response::Text(404, "{\"message\":\"gone\"}"),
         std::regex("Download failed with code 203: .*\n"),
         "The web service answered with HTTP status 404: \"gone\".", ""},
        {"404 with a page", fake::Response::Text(404, "<html><body>Not Found</body></html>"),
         std::regex("Download failed with code 203: .*\n"), "The web service answered with HTTP status 404.",
         ""},
        {"500", fake::Response::Text(500, "{\"message\":\"Disk full\"}"),
         std::regex("Download failed with code 401: .*Internal Server Error\n"),
         "The web service answered with HTTP status 500: \"Disk full\".", ""},
        {"204", fake::Response::Text(204, ""),
         std::regex("Download failed with code 204: HTTP Response not success\n"),
         "The web service answered with HTTP status 204.", ""},
        {"201 with body", fake::Response::Text(201, "{\"message\":\"made\"}"),
         std::regex("Download failed with code 201: HTTP Response not success\n"),
         "The web service answered with HTTP status 201: \"made\".", "{\"message\":\"made\"}"},
        {"time-out while data flows", drip, std::regex("Download failed with code 0: Timeout Error\n"),
         NoAnswerText(), "", true},
        {"time-out without an answer", silent, std::regex("Download failed with code 0: Timeout Error\n"),
         NoAnswerText(), "", true},
        {"connection closed without an answer", dropped, std::regex("Download failed with code 2: .*\n"),
         NoAnswerText(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the time-out cases get a short limit, so a slow machine cannot turn an answer into one.
        SetFetchTimeout(c.timesOut ? std::chrono::milliseconds(400)
                                   : std::chrono::milliseconds(std::chrono::minutes(5)));
        // The fixture's list outlives the pass, and each case must report exactly one failure.
        failures.clear();
        Serve(c.response);
        // Starts as true so that the download has to write false itself.
        bool ok = true;
        SynchronousDownloader downloader;
        const std::string line = Fetch(ok, Target("out.bin"), downloader);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(std::regex_match(line, c.line)) << line;
        EXPECT_EQ(failures, std::vector<std::string>{c.failure});
        EXPECT_EQ(downloader.failureText, c.failure);
        EXPECT_EQ(readFile(Target("out.bin")), c.fileAfter);
    }
    SetFetchTimeout(std::chrono::minutes(5));
}

TEST_F(FetchTest, AnOutputFileThatCannotBeOpenedIsReported)
{
    Serve(fake::Response::Text(200, "x"));
    bool ok = true;
    SynchronousDownloader downloader;
    const std::string line = Fetch(ok, Target("missing-folder/out.bin"), downloader);
    EXPECT_FALSE(ok);
    EXPECT_EQ(line, "Download failed with code 0: Failed to open output file\n");
    const std::string text = "The file could not be stored: No such file or directory.";
    EXPECT_EQ(failures, std::vector<std::string>{text});
    EXPECT_EQ(downloader.failureText, text);
    // The output file is opened before anything is sent, so a bad path costs no request.
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(FetchTest, CopiesOfACallbackShareTheirMetrics)
{
    ProgressCallback original("a");
    ProgressCallback copy = original;
    original(10, 5, 0, 0);
    copy(10, 10, 0, 0);
    // One call went through each object, yet both are counted in the original. The copy's byte
    // count is the latest value, not a sum over the calls.
    EXPECT_EQ(original.GetMetrics().callbacks, 2u);
    EXPECT_EQ(copy.GetMetrics().bytes, 10);
}

TEST_F(FetchTest, SilentDownloaderReplacesTheTargetOnlyOnSuccessAndSaysWhyNot)
{
    const std::string target = Target("Show-1.2.logdata");
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the first download.
    std::ofstream(target) << "old version";
    VESKDownloader downloader;
    const std::pair<fake::Response, std::string> failures[] = {
        {fake::Response::Text(404, R"({"message": "No such log"})"),
         R"(The web service answered with HTTP status 404: "No such log".)"},
        {fake::Response::Text(204, "error page"), "The web service answered with HTTP status 204."},
        {fake::Response::Text(500, "error page"), "The web service answered with HTTP status 500."},
        {fake::Response::Text(200, ""), "The web service's reply could not be read."},
    };
    // One downloader serves all rows, so each failure must replace the text of the one before. The
    // target must keep its old content each time, even for a 200 with an empty body.
    for (const auto& [response, text] : failures) {
        Serve(response);
        EXPECT_FALSE(downloader.Download(service.BaseUrl() + "/log", target)) << response.status;
        EXPECT_EQ(downloader.failureText, text);
        EXPECT_EQ(readFile(target), "old version");
    }
    Serve(fake::Response::Text(200, "new version"));
    EXPECT_TRUE(downloader.Download(service.BaseUrl() + "/log", target));
    // Success clears the text left by the last failed row.
    EXPECT_EQ(downloader.failureText, "");
    EXPECT_EQ(readFile(target), "new version");
    // The target is the only entry in the folder, so neither the failed downloads nor the good one
    // left a partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
