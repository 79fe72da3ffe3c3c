// How both downloaders store a file: over a read-only file of the user's, and when the disk refuses
// the write midway.

#include "fake_web_service.h"
#include "networking_http/show_download.h"
#include "networking_http/synchronous_downloader.h"
#include "networking_http/web_service_settings.h"
#include "ordinary_user.h"
#include "platform_testing/file_size_limit.h"
#include "platform_testing/temp_folder.h"
#include "vesk_core/core_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace vesk::networking;
namespace fs = std::filesystem;

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// Answers the show information and, at any other address, the file.
class Service {
public:
    // The file is moved into the handler, so the service keeps its own copy and the caller's
    // string may change or go away.
    explicit Service(std::string file)
    {
        web_.SetHandler([file = std::move(file)](const fake::Request& request) {
            if (request.path == "/getshowinfo")
                return fake::Response::Text(
                    200,
                    R"({"show_info":{"customer_name":"Civic","show_name":"Tides","license_id":"L1","license_type":"Quenta"}})");
            return fake::Response::Text(200, file);
        });
    }

    std::string BaseUrl() const { return web_.BaseUrl(); }

private:
    fake::WebService web_;
};

// One of the program's ways to fetch a file; returns what the user is told, empty after a success.
struct Downloader {
    // Names the downloader in the trace of a failed check, since both run through the same test
    // body.
    const char* name;
    std::function<std::string(const Service&, const fs::path& target)> fetch;
};

// Uses the target's folder as the show folder and its file name as the only plan entry, so the
// file lands exactly at target. An exception's text becomes the result.
const Downloader kShowDownload{
    "show download", [](const Service& service, const fs::path& target) -> std::string {
        SetDefaultBaseUrl(service.BaseUrl());
        DownloadPlan plan;
        // The size is given as 0 although the served file is not empty; storing it does not depend
        // on the planned size.
        plan.entries.push_back(DownloadPlanEntry{"LOG", target.filename().string(), "c0", 0, 0, 0, 0,
                                                 service.BaseUrl() + "/file"});
        try {
            vesk_download::PerformShowDownload(
                vesk::core::CredentialBytes::FromHex("0a0b"), std::make_shared<DownloadCallbacks>(), nullptr,
                target.parent_path().string(), vesk::core::PRODUCT_TYPE_QUENTA, &plan);
            return {};
        } catch (const vesk_download::DownloadException& error) {
            return error.what();
        }
    }};

// failureText is read only after Download() has returned false; on success the result is empty, as
// for the show download.
const Downloader kChangeLogFetch{"change-log fetch", [](const Service& service, const fs::path& target) {
                                     VESKDownloader downloader;
                                     return downloader.Download(service.BaseUrl() + "/file", target.string())
                                                ? std::string()
                                                : downloader.failureText;
                                 }};

struct Outcome {
    std::string userText;
    std::string errors; // standard error
};

// Runs one downloader with the console captured. Standard output is dropped; standard error is
// returned beside the text for the user.
Outcome Fetch(const Downloader& downloader, const Service& service, const fs::path& target)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome outcome;
    struct Restore {
        Outcome& outcome;
        ~Restore()
        {
            testing::internal::GetCapturedStdout();
            outcome.errors = testing::internal::GetCapturedStderr();
        }
    };
    {
        // The block ends before the return so that the destructor has filled outcome.errors by
        // then. In the function's own scope it could run after outcome was copied for the caller.
        const Restore restore{outcome};
        outcome.userText = downloader.fetch(service, target);
    }
    return outcome;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Lists everything directly in the folder, hidden files included, so a leftover temporary file
// cannot be missed.
std::vector<fs::path> Entries(const std::string& folder)
{
    return {fs::directory_iterator(folder), fs::directory_iterator()};
}

// Files copied from read-only media keep their mode; root would pass every permission check.
TEST(StoredFileTest, AReadOnlyFileIsUpdatedForItsOwnerAndStaysReadOnly)
{
    vesk::fixtures::RunAsOrdinaryUser([] {
        const Service service("new content");
        for (const Downloader& downloader : {kShowDownload, kChangeLogFetch}) {
            SCOPED_TRACE(downloader.name);
            // A new folder for each downloader, so that the second one also meets the old content
            // and not the first one's result.
            const vesk::fixtures::TempFolder folder;
            const fs::path target = folder / "Tides-1.0.logdata";
            std::ofstream(target) << "old content";
            // Must come after the write, since an ordinary user could not open the file for
            // writing once it is read-only.
            fs::permissions(target, kReadOnly);

            const Outcome outcome = Fetch(downloader, service, target);

            EXPECT_EQ(outcome.userText, "");
            EXPECT_EQ(outcome.errors, "");
            EXPECT_EQ(ReadText(target), "new content");
            EXPECT_EQ(fs::status(target).permissions(), kReadOnly);
        }
    });
}

// A file size limit refuses the write as a full disk does, even for root.
TEST(StoredFileTest, AWriteThatFailsMidwayIsToldWithItsReasonAndKeepsTheOldFile)
{
    // 256 KiB, of which the limit below lets a quarter through, 65,536 bytes. The write thus
    // starts well and fails on the way.
    const std::string body(256 * 1024, 'n');
    const Service service(body);
    // The part after the colon is the system's own text for the error EFBIG.
    const std::string notStored = "The file could not be stored: File too large.";
    // The show download prints the reason twice on standard error. The change-log fetch prints
    // nothing there and leaves the telling to its caller.
    const struct {
        const Downloader& downloader;
        std::string errors;
    } cases[] = {
        // The file's line, then the download's end.
        {kShowDownload, notStored + "\n" + notStored + "\n"},
        {kChangeLogFetch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downloader.name);
        const vesk::fixtures::TempFolder folder;
        const fs::path target = folder / "Tides-1.0.logdata";
        std::ofstream(target) << "old content";

        Outcome outcome;
        {
            // The limit applies only inside this block, so the checks and the next case run
            // without it.
            const vesk::fixtures::FileSizeLimit limit(body.size() / 4);
            outcome = Fetch(c.downloader, service, target);
        }

        EXPECT_EQ(outcome.userText, notStored);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(ReadText(target), "old content");
        // Exactly the target may remain: the part written before the failure has to be removed as
        // well.
        EXPECT_EQ(Entries(folder.Path()), std::vector<fs::path>{target}) << "a temporary file was left";
    }
}

} // namespace
