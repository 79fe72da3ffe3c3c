/*
 * Runs a server file check against a fake web service and compares the download plan it hands back
 * with the files written into a temporary show folder. A test sets the service's answer first and
 * then calls Check, which starts the check, runs the Qt event loop until the callback delivers a
 * plan, and returns the plan's paths along with the captured standard error. The fixture's
 * settings are read anew at each call of Check, so a test can change the address between calls. A
 * failure shows as an empty plan together with a message on standard error.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_web_service.h"
#include "launcher/server_file_check.h"
#include "networking_http/web_service_settings.h"
#include "platform_testing/temp_folder.h"
#include "settings/show_settings.h"

namespace {

using vesk::core::CredentialBytes;

// Start of the line that a failed check prints. Some tests compare the whole line and others only
// this start, so the wording and the final space both count.
const std::string kFailure = "Getting file list failed: ";

struct ListedFile {
    std::string type;
    std::string name;
    // Equals the length of "abc", the default content of WriteShowFile, so a listed file and a
    // written one agree in size unless a test says otherwise.
    int64_t size = 3;
    int major = 0;
    int minor = 0;
};

// Names and types go into the JSON unescaped, so they must hold no quotes or backslashes. The
// customer, show and license together give "Civic-Tides-L1.showdata", the file that a SHOWDATA
// entry with an empty name stands for.
std::string FileListJson(const std::vector<ListedFile>& files)
{
    std::string json = R"({"customer_name": "Civic", "show_name": "Tides", "license_id": "L1", "files": [)";
    for (size_t i = 0; i < files.size(); ++i) {
        const ListedFile& f = files[i];
        // The comma goes before each entry but the first, so the list stays valid JSON for no, one
        // or more files. The std::string is needed because two character pointers cannot be added.
        json += (i ? "," : "") + std::string(R"({"file_type": ")") + f.type +
                R"(", "recommended_filename": ")" + f.name + R"(", "size": )" + std::to_string(f.size) +
                R"(, "original_file_created": 0, )" + R"("major_version": )" + std::to_string(f.major) +
                R"(, "minor_version": )" + std::to_string(f.minor) + R"(, "link": "http://127.0.0.1/f"})";
    }
    return json + "]}";
}

class ServerFileCheckTest : public ::testing::Test {
protected:
    ServerFileCheckTest()
    {
        settings_.webServiceUrl = service_.BaseUrl();
        settings_.credential = CredentialBytes::FromHex("c0ffee01");
    }

    void Answer(int status, const std::string& body)
    {
        // Captured by value, because the handler runs after Answer has returned and the caller's
        // body may be gone.
        service_.SetHandler(
            [status, body](const fake::Request&) { return fake::Response::Text(status, body); });
    }

    void WriteShowFile(const std::string& name, const std::string& content = "abc")
    {
        // An output stream creates no folders, so a name such as "data/01.mid" needs "data" made
        // first.
        std::filesystem::create_directories(std::filesystem::path(show_ / name).parent_path());
        std::ofstream(show_ / name) << content;
    }

    // The plan's paths, once the check is done; the standard error output in `errors`.
    std::vector<std::string> Check(std::string* errors = nullptr)
    {
        // No return may come between here and the fetch of the captured text, since gtest allows
        // one capture of standard error at a time.
        testing::internal::CaptureStderr();
        vesk::qt::ServerFileCheck check(settings_, vesk::core::PRODUCT_TYPE_QUENTA, show_.Path());
        std::optional<DownloadPlan> plan;
        check.Start([&plan](DownloadPlan done) { plan = std::move(done); });
        // The wait of 20 s is longer than the 15 s request timeout used below, so a silent service
        // ends in a reported failure before the wait gives up.
        const bool finished = QTest::qWaitFor([&plan] { return plan.has_value(); }, 20000);
        const std::string captured = testing::internal::GetCapturedStderr();
        if (errors)
            *errors = captured;
        std::vector<std::string> paths;
        // An ASSERT would not compile in a function that returns a value, hence the separate
        // return for an unfinished check.
        EXPECT_TRUE(finished);
        if (!finished)
            return paths;
        for (const DownloadPlanEntry& entry : plan->entries)
            paths.push_back(entry.path);
        return paths;
    }

    fake::WebService service_;
    vesk::fixtures::TempFolder show_;
    vesk::ShowSettings settings_;
};

TEST_F(ServerFileCheckTest, PlansOnlyWhatTheFolderLacksOrHoldsOutdated)
{
    // Three bytes, as listed, so it is left out of the plan. 01.mid has 4 bytes against the listed
    // 3 and counts as outdated, while 02.mid and the log are absent. Songs are planned under
    // "data/", logs at the top of the folder.
    WriteShowFile("Civic-Tides-L1.showdata");
    WriteShowFile("data/01.mid", "abcd");
    Answer(200, FileListJson({{"SHOWDATA", ""},
                              {"SONG", "01.mid"},
                              {"SONG", "02.mid"},
                              {"LOG", "Tides-3.2.logdata", 3, 3, 2}}));

    EXPECT_EQ(Check(), (std::vector<std::string>{"data/01.mid", "data/02.mid", "Tides-3.2.logdata"}));
    const std::vector<fake::Request> requests = service_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/getallshowfiles");
    EXPECT_NE(requests[0].target.find("hash=c0ffee01"), std::string::npos);
    EXPECT_NE(requests[0].target.find("type=Quenta"), std::string::npos);
}

TEST_F(ServerFileCheckTest, AnUpToDateFolderNeedsNothing)
{
    WriteShowFile("Civic-Tides-L1.showdata");
    Answer(200, FileListJson({{"SHOWDATA", ""}}));
    std::string errors;
    // An empty plan alone could also mean a failure, so the test also requires that nothing was
    // printed.
    EXPECT_TRUE(Check(&errors).empty());
    EXPECT_EQ(errors, "");
}

TEST_F(ServerFileCheckTest, AFailedRequestSaysWhyWithoutTheRawReplyAndPlansNothing)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        std::string text;
        std::optional<fake::Response> response; // none: nothing listens at the address
        // The request timeout while the case runs. The service that never replies gets 300 ms,
        // which keeps the test from waiting the full 15 s.
        std::chrono::milliseconds quietFor = 15s;
    };
    const std::string noAnswer = "The web service did not answer.";
    const std::vector<Case> cases = {
        {"a page", "The web service answered with HTTP status 502.",
         fake::Response::Text(502, "<html><body><h1>Bad Gateway</h1></body></html>")},
        {"a body without a message member", "The web service answered with HTTP status 401.",
         fake::Response::Text(401, "Access denied")},
        {"a message that is a number", "The web service answered with HTTP status 404.",
         fake::Response::Text(404, R"({"message": 404})")},
        {"a message", R"(The web service answered with HTTP status 401: "Unknown show".)",
         fake::Response::Text(401, R"({"message": "Unknown show"})")},
        {"500 with an empty body", "The web service answered with HTTP status 500.",
         fake::Response::Text(500, "")},
        {"no answer", noAnswer, fake::Response::NoReply(), 300ms},
        {"connection closed without a reply", noAnswer, fake::Response::Dropped()},
        {"unreachable", "There has been a network error. Please check your network connection and try again.",
         std::nullopt},
    };
    const std::string reachable = settings_.webServiceUrl;
    std::string unreachable;
    {
        // Destroyed at the end of the block, which leaves a well-formed address that nothing
        // serves any more.
        fake::WebService gone;
        unreachable = gone.BaseUrl();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.response)
            service_.SetHandler([&c](const fake::Request&) { return *c.response; });
        settings_.webServiceUrl = c.response ? reachable : unreachable;
        vesk::networking::SetRequestTimeout(c.quietFor);
        std::string errors;
        EXPECT_TRUE(Check(&errors).empty());
        // Compared whole, so any piece of the reply in the output fails the case: the 502 page may
        // yield its status and nothing of its HTML.
        EXPECT_EQ(errors, kFailure + c.text + "\n");
    }
    // The timeout is not part of the fixture, so it has to be put back for tests that run later in
    // the same process.
    vesk::networking::SetRequestTimeout(15s);
}

TEST_F(ServerFileCheckTest, WithoutAnAddressOrCredentialNothingIsAsked)
{
    vesk::ShowSettings noAddress = settings_;
    noAddress.webServiceUrl.clear();
    vesk::ShowSettings noCredential = settings_;
    noCredential.credential = {};
    for (const vesk::ShowSettings& settings : {noAddress, noCredential}) {
        settings_ = settings;
        std::string errors;
        EXPECT_TRUE(Check(&errors).empty());
        // With a start position of 0, rfind can match only at the very beginning, so 0 means that
        // the output starts with the prefix.
        EXPECT_EQ(errors.rfind(kFailure, 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(ServerFileCheckTest, PathsThatLeaveTheShowFolderStayForTheDownloadToRefuse)
{
    // Matches its entry in size and drops out. The other four are planned just as listed, with
    // "data/" put before the song, so "../../x.mid" becomes "data/../../x.mid".
    WriteShowFile("data/inside.mid");
    Answer(200, FileListJson({{"LOG", "../outside.logdata"},
                              {"LOG", "/tmp/absolute.logdata"},
                              {"SONG", "../../x.mid"},
                              {"LOG", ""},
                              {"SONG", "inside.mid"}}));
    EXPECT_EQ(Check(), (std::vector<std::string>{"../outside.logdata", "/tmp/absolute.logdata",
                                                 "data/../../x.mid", ""}));
}

TEST_F(ServerFileCheckTest, AListedFolderGivesAnEmptyPlanInsteadOfEndingTheProgram)
{
    // The log entry names this folder where a file is expected. new.mid could be planned by
    // itself, yet one entry that fails empties the whole plan.
    std::filesystem::create_directories(show_ / "data");
    Answer(200, FileListJson({{"SONG", "new.mid"}, {"LOG", "data"}}));
    std::string errors;
    EXPECT_TRUE(Check(&errors).empty());
    EXPECT_EQ(errors.rfind(kFailure, 0), 0u) << errors;
}

} // namespace
