/*
 * Runs whole show downloads against a fake web service inside the test process, saving into a
 * temporary folder. A test first fills the fixture's state (the served files, the show
 * information, the gate, the cancel flag). The service's handler reads that state for its answers,
 * while the callbacks record what the download reports. Download() makes the call and captures the
 * console. The test then compares the recorded lists, the requests the service saw and the files
 * on disk. Tests that act on a running download start it on another thread and hold its file
 * answers behind the gate.
 */
#include "fake_web_service.h"
#include "networking_http/show_download.h"
#include "networking_http/web_service_settings.h"
#include "platform_testing/held_temporary_file.h"
#include "platform_testing/wait_until.h"
#include "vesk_core/core_types.h"
#include "vesk_core/temporary_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace {

using namespace vesk::networking;
namespace fs = std::filesystem;

// The console line for each failed file. The failure callback gets the HTTP status text instead,
// so a test that looks for a reason must read failures, not errors.
const char* const kNetworkError =
    "There has been a network error. Please check your network connection and try again.";

// One entry of the file list. Its position in served decides its cloud id, its link and its
// content, so entry 3 is "c3" at /files/3 with the text "content of file 3". Any status but 200
// makes the file fail.
struct ServedFile {
    std::string type;
    std::string name;
    int status = 200;
};

class ShowDownloadTest : public testing::Test {
protected:
    // The base URL is set before a test can start a download, since PerformShowDownload is given
    // no address. The callbacks and the handler capture this, so a download must end before the
    // fixture does.
    ShowDownloadTest()
    {
        SetDefaultBaseUrl(service.BaseUrl());
        callbacks->statusCallback = [this](std::string status) {
            // The lock lets callbacks arrive on any thread. The tests read the recorded lists
            // without it, which holds only because they do so after Download() has returned.
            std::lock_guard lock(mutex);
            statuses.push_back(status);
        };
        callbacks->totalSizeCallback = [this](long total) {
            std::lock_guard lock(mutex);
            totals.push_back(total);
            // Keeps how many requests had been made when the total was announced, so a test can
            // tell that the total came before the first file was asked for.
            requestsBeforeTotal = service.Requests().size();
        };
        callbacks->failureCallback = [this](std::string text) {
            std::lock_guard lock(mutex);
            failures.push_back(text);
        };
        callbacks->fileStoredCallback = [this](std::string path, uint64_t bytes) {
            std::lock_guard lock(mutex);
            // Stored relative to the show folder, so expected values need not contain the random
            // name of the temporary folder.
            stored.emplace_back(fs::relative(path, ShowFolder()).string(), bytes);
        };
        service.SetHandler([this](const fake::Request& request) { return Answer(request); });
    }

    // Answers the show information, the file list and the files from the fixture's members. It
    // reads them without a lock, so a test must fill them before it starts the download.
    fake::Response Answer(const fake::Request& request)
    {
        if (request.path == "/getshowinfo") {
            return fake::Response::Text(200, showInfoBody);
        }
        if (request.path == "/getallshowfiles") {
            std::string files;
            for (std::size_t i = 0; i < served.size(); ++i) {
                // With ServeSongs(2) the second entry has the id "c1", the type SONG, the size 17
                // and a link ending in /files/1. Names go into the JSON unescaped, so a served
                // name must not contain a quote or a backslash.
                files += (i ? "," : "") + std::string("{\"cloud_id\":\"c") + std::to_string(i) +
                         "\",\"file_type\":\"" + served[i].type +
                         "\",\"size\":" + std::to_string(Content(i).size()) + ",\"recommended_filename\":\"" +
                         served[i].name + "\",\"link\":\"" + service.BaseUrl() + "/files/" +
                         std::to_string(i) + "\"}";
            }
            return fake::Response::Text(
                200,
                R"({"customer_name":"Civic","show_name":"Tides","license_id":"L1","files":[)" + files + "]}");
        }
        // Any other path must be /files/ and a number: "/files/3" gives 3. The index is not
        // checked against served, so a test that passes its own plan must still serve enough files
        // for the links in it.
        const std::size_t index = std::stoul(request.path.substr(std::string("/files/").size()));
        auto response = fake::Response::Text(served[index].status, Content(index));
        // Only file answers wait for the gate; the show information and the list are answered at
        // once, so a gated download still reaches its first batch of files.
        response.gate = gate;
        return response;
    }

    // The text differs for each index, so a file stored under the wrong name is noticed. It is 17
    // bytes long for the indexes 0 to 9 and 18 from 10 to 99.
    static std::string Content(std::size_t index) { return "content of file " + std::to_string(index); }

    void ServeSongs(int count)
    {
        for (int i = 0; i < count; ++i)
            served.push_back({"SONG", "song" + std::to_string(i) + ".mid"});
    }

    // Makes the call under test with the fixture's callbacks and cancel flag. Without a plan the
    // files come from the service's list. Exceptions pass through to the test, with output and
    // errors already filled.
    ShowInfo Download(vesk::core::ProductType type = vesk::core::PRODUCT_TYPE_QUENTA,
                      DownloadPlan* plan = nullptr)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The destructor ends the capture on a return and on an exception alike. GoogleTest allows
        // one capture of a stream at a time, so a capture left open after a throw would break the
        // next Download() of the same test.
        struct Restore {
            std::string& out;
            std::string& err;
            ~Restore()
            {
                out = testing::internal::GetCapturedStdout();
                err = testing::internal::GetCapturedStderr();
            }
        } restore{output, errors};
        return vesk_download::PerformShowDownload(kCredential, callbacks, &cancel, ShowFolder().string(),
                                                  type, plan);
    }

    std::size_t FileRequests() const
    {
        std::size_t count = 0;
        // rfind with position 0 matches only at the start of the path, so this tests for a prefix;
        // each match adds 1.
        for (const auto& request : service.Requests())
            count += request.path.rfind("/files/", 0) == 0;
        return count;
    }

    // Waits for at least this many requests, so a test that needs an exact number must check
    // FileRequests() itself afterwards.
    bool WaitForFileRequests(std::size_t count) const
    {
        return vesk::fixtures::WaitUntil([&] { return FileRequests() >= count; }, std::chrono::seconds(20));
    }

    // The name differs from the show's name "Tides", so a folder named after the service's answer
    // would be noticed. The fixture does not create it, which lets a test check that a download
    // wrote nothing.
    fs::path ShowFolder() const { return fs::path(base.path().toStdString()) / "Our Show"; }

    // Lists regular files at any depth by relative path; empty folders do not appear. The list is
    // sorted because directory iteration has no fixed order. A missing folder makes the iterator
    // throw, so the caller must know that it exists.
    std::vector<std::string> FilesBelow(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                names.push_back(fs::relative(entry.path(), folder).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    const vesk::core::CredentialBytes kCredential = vesk::core::CredentialBytes::FromHex("0a0b");
    fake::WebService service;
    QTemporaryDir base;
    // The license type agrees with Download()'s default product type; a test that changes one must
    // consider the other.
    std::string showInfoBody =
        R"({"show_info":{"customer_name":"Civic","show_name":"Tides","license_id":"L1","license_type":"Quenta"}})";
    std::vector<ServedFile> served;
    std::shared_ptr<fake::Gate> gate;
    std::shared_ptr<DownloadCallbacks> callbacks = std::make_shared<DownloadCallbacks>();
    // Handed to the download by address and atomic, so that a test can set it from its own thread
    // while the download runs.
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::vector<std::string> statuses, failures;
    std::vector<long> totals;
    std::vector<std::pair<std::string, uint64_t>> stored;
    std::size_t requestsBeforeTotal = 0;
    std::string output;
    std::string errors;
};

TEST_F(ShowDownloadTest, FetchesEveryFileIntoTheShowFolderAndCleansUp)
{
    // The show data and the artwork are served without a name: the first is stored under a name
    // built from customer, show and license, the second as AlbumArtwork.jpg. The song goes below
    // data, the log directly into the show folder.
    served = {{"SHOWDATA", ""}, {"ARTWORK", ""}, {"SONG", "01 Opening.mid"}, {"LOG", "Tides-1.0.logdata"}};
    fs::create_directories(ShowFolder() / "data");
    std::ofstream(ShowFolder() / "data" / "stray.tmp") << "x";
    std::ofstream(ShowFolder() / "KEEP.TMP") << "x";
    // The file sd_local_info must be removed by the download, while ov_local_info, made as a
    // folder on the next line, must stay.
    std::ofstream(ShowFolder() / "sd_local_info") << "x";
    fs::create_directory(ShowFolder() / "ov_local_info");

    const ShowInfo show = Download();

    EXPECT_EQ(show.show_name, "Tides");
    EXPECT_EQ(show.license_type, "Quenta");
    EXPECT_EQ(statuses, (std::vector<std::string>{"Getting Show Info...", "Getting Show Data...",
                                                  "Getting Show Files..."}));
    // Four files of 17 bytes each give 68, and the total must be reported exactly once.
    long expectedTotal = 0;
    for (std::size_t i = 0; i < served.size(); ++i)
        expectedTotal += static_cast<long>(Content(i).size());
    EXPECT_EQ(totals, std::vector<long>{expectedTotal});
    // The two requests are the show information and the file list, so the total is known before
    // any file is fetched.
    EXPECT_EQ(requestsBeforeTotal, 2u);
    EXPECT_EQ(FilesBelow(ShowFolder()),
              (std::vector<std::string>{"AlbumArtwork.jpg", "Civic-Tides-L1.showdata", "KEEP.TMP",
                                        "Tides-1.0.logdata", "data/01 Opening.mid", "data/stray.tmp"}));
    std::ifstream song(ShowFolder() / "data" / "01 Opening.mid");
    std::string content;
    std::getline(song, content);
    EXPECT_EQ(content, Content(2));
    EXPECT_TRUE(fs::is_directory(ShowFolder() / "ov_local_info"));
    EXPECT_NE(output.find("Removing sd_local_info ...  done.\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Download Complete. The Show 'Tides' is now ready.\n"), std::string::npos);
    // Both sides must agree: the calls whose path starts with /get carry type=None, and the file
    // links are requested without it.
    for (const auto& request : service.Requests())
        EXPECT_EQ(request.target.find("type=None") != std::string::npos, request.path.rfind("/get", 0) == 0)
            << request.target;
}

// Seventeen files are one more than may run together. While the gate is closed no file can finish,
// so the last one must not be requested yet.
TEST_F(ShowDownloadTest, NeverMoreThanSixteenFilesAtOnce)
{
    ServeSongs(17);
    gate = std::make_shared<fake::Gate>();
    auto download = std::async(std::launch::async, [this] { return Download(); });
    ASSERT_TRUE(WaitForFileRequests(16));
    // Gives a seventeenth request time to arrive; checking at once could pass just because it was
    // still on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(FileRequests(), 16u);
    gate->open = true;
    EXPECT_EQ(download.get().show_name, "Tides");
    EXPECT_EQ(FileRequests(), 17u);
    EXPECT_LE(service.PeakConnections(), 16);
    EXPECT_EQ(FilesBelow(ShowFolder() / "data").size(), 17u);
}

// Files 0 to 15 form the first batch. Two of them fail, yet the whole batch is still fetched,
// leaving 16 - 2 = 14 files, and the files 16 and 17 are never requested.
TEST_F(ShowDownloadTest, AFailedFileEndsTheDownloadAfterItsBatch)
{
    ServeSongs(18);
    served[3].status = 404;
    served[5].status = 201; // a body with a failure status is no file either
    try {
        Download();
        FAIL() << "no exception";
    } catch (const vesk_download::DownloadException& error) {
        // The first failed file in plan order; the user reads its status, never its body.
        EXPECT_STREQ(error.what(), "The web service answered with HTTP status 404.");
    }
    EXPECT_EQ(FileRequests(), 16u);
    const auto files = FilesBelow(ShowFolder() / "data");
    EXPECT_EQ(files.size(), 14u);
    // A temporary file left behind would have its marker after the last dot and so another
    // extension than .mid.
    for (const auto& name : files)
        EXPECT_EQ(fs::path(name).extension(), ".mid");
    // The files of a batch may fail in any order, so the texts are sorted before they are
    // compared.
    std::sort(failures.begin(), failures.end());
    EXPECT_EQ(failures, (std::vector<std::string>{"The web service answered with HTTP status 201.",
                                                  "The web service answered with HTTP status 404."}));
    // The console keeps its lines: each failed file, then the download's end.
    EXPECT_EQ(errors, std::string(kNetworkError) + "\n" + kNetworkError + "\n" +
                          "The web service answered with HTTP status 404.\n");
}

// The one request is for the show information; the flag takes effect after it. A cancelled
// download returns an empty ShowInfo and does not throw.
TEST_F(ShowDownloadTest, CancelBeforeTheCallWritesNothing)
{
    ServeSongs(2);
    cancel = true;
    EXPECT_TRUE(Download().empty());
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_FALSE(fs::exists(ShowFolder()));
}

TEST_F(ShowDownloadTest, CancelDuringTheFilesStopsAfterTheRunningBatch)
{
    ServeSongs(20);
    gate = std::make_shared<fake::Gate>();
    auto download = std::async(std::launch::async, [this] { return Download(); });
    ASSERT_TRUE(WaitForFileRequests(16));
    // Set before the gate opens: no file of the first batch can have finished yet, so the flag is
    // sure to be there when the download would go on to the remaining four.
    cancel = true;
    gate->open = true;
    EXPECT_TRUE(download.get().empty());
    EXPECT_EQ(FileRequests(), 16u);
    for (const auto& name : FilesBelow(ShowFolder()))
        EXPECT_FALSE(vesk::IsTemporaryFileName(fs::path(name).filename().string())) << name;
}

// A leftover's name ends in the marker and twelve characters. The names to keep miss that by a
// little: one has only eleven characters, another has the marker in capitals. A regular file whose
// name does match must stay as long as another process is writing it.
TEST_F(ShowDownloadTest, TheSweepRemovesOnlyTheProgramsLeftoversThatNoProcessStillWrites)
{
    served = {{"SONG", "01 Opening.mid"}};
    const std::string marker = ".vesk-tmp-";
    // Left by runs of the program that ended between writing a file and renaming it.
    const std::vector<std::string> leftovers = {"Tides-1.0.logdata" + marker + "Ab3xZ9Ab3xZ9",
                                                "data/01 Opening.mid" + marker + "000000000000"};
    // A user's files, an earlier version's partial file and near misses of the marker.
    const std::vector<std::string> kept = {"notes.tmp",
                                           "data/notes.tmp",
                                           "setlist.pdf.tmp-backup",
                                           "data/02 Storm.mid.tmp",
                                           "notes" + marker + "Ab3xZ9Ab3xZ",
                                           "notes.VESK-TMP-Ab3xZ9Ab3xZ9"};
    fs::create_directories(ShowFolder() / "data");
    for (const std::string& name : leftovers)
        std::ofstream(ShowFolder() / name) << "x";
    for (const std::string& name : kept)
        std::ofstream(ShowFolder() / name) << "kept";
    // A folder and a symbolic link whose names match must stay, as only regular files count as
    // leftovers. The matching file inside that folder is still removed, so the sweep does look
    // into it.
    const fs::path namedFolder = ShowFolder() / "data" / ("drafts" + marker + "abcdefabcdef");
    const fs::path namedLink = ShowFolder() / ("link" + marker + "abcdefabcdef");
    fs::create_directory(namedFolder);
    std::ofstream(namedFolder / ("inner" + marker + "abcdefabcdef")) << "x";
    fs::create_symlink(namedFolder / ("inner" + marker + "abcdefabcdef"), namedLink);
    // Another run of the program saving into the show folder and below it.
    const fs::path savedLog = ShowFolder() / "Tides-1.1.logdata";
    const fs::path savedSettings = ShowFolder() / "data" / "settings.json";
    // Each of the two holders keeps a temporary file open beside its target until Finish(),
    // standing for a save that is still going on.
    vesk::fixtures::HeldTemporaryFile logSave(TEMPORARY_FILE_HOLDER, savedLog.string());
    vesk::fixtures::HeldTemporaryFile settingsSave(TEMPORARY_FILE_HOLDER, savedSettings.string());

    EXPECT_EQ(Download().show_name, "Tides");

    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(ShowFolder() / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::is_regular_file(ShowFolder() / name)) << name;
    EXPECT_TRUE(fs::is_directory(namedFolder));
    // The link's target has been swept, so exists() would follow the link and report false;
    // is_symlink looks at the link itself.
    EXPECT_TRUE(fs::is_symlink(namedLink));
    EXPECT_FALSE(fs::exists(namedFolder / ("inner" + marker + "abcdefabcdef")));
    // Must be checked before Finish(), which completes the save: from then on the content is found
    // under the final name.
    EXPECT_TRUE(fs::is_regular_file(logSave.Path()));
    EXPECT_TRUE(fs::is_regular_file(settingsSave.Path()));
    EXPECT_EQ(logSave.Finish(), 0);
    EXPECT_EQ(settingsSave.Finish(), 0);
    for (const fs::path& saved : {savedLog, savedSettings}) {
        std::ifstream file(saved);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "held") << saved;
    }
}

// The name has 232 + 2 + 21 = 255 bytes, the usual limit for one file name. The marker and its
// twelve characters take 22, which leaves 233 for the original name. A cut there would split the
// two-byte character that fills the bytes 232 and 233.
TEST_F(ShowDownloadTest, AFileNameAtTheLimitIsFetchedWhole)
{
    // Its temporary file's name is shortened, never inside the two-byte character at the cut.
    const std::string name = std::string(232, 'n') + "\xc3\xa9" + std::string(21, 'n');
    DownloadPlan plan;
    plan.entries.push_back(DownloadPlanEntry{"SONG", "data/" + name, "c0", 0,
                                             static_cast<int64_t>(Content(0).size()), 0, 0,
                                             service.BaseUrl() + "/files/0"});
    ServeSongs(1);
    EXPECT_EQ(Download(vesk::core::PRODUCT_TYPE_QUENTA, &plan).show_name, "Tides");
    EXPECT_EQ(FilesBelow(ShowFolder()), std::vector<std::string>{"data/" + name});
}

// A mismatch throws with the service's license type as its text. PRODUCT_TYPE_NONE accepts any
// product.
TEST_F(ShowDownloadTest, TheShowsProductMustMatchAndNeverNamesTheFolder)
{
    served = {{"ARTWORK", ""}};
    showInfoBody =
        R"({"show_info":{"customer_name":"Civic","show_name":"Tides","license_id":"L1","license_type":"Orvelo"}})";
    try {
        Download(vesk::core::PRODUCT_TYPE_QUENTA);
        FAIL() << "no exception";
    } catch (const vesk_download::ProductTypeException& error) {
        EXPECT_STREQ(error.what(), "Orvelo");
    }
    EXPECT_EQ(Download(vesk::core::PRODUCT_TYPE_NONE).show_name, "Tides");
    // Listed from the parent folder, so a second folder named after the show or the product would
    // appear too.
    EXPECT_EQ(FilesBelow(base.path().toStdString()), std::vector<std::string>{"Our Show/AlbumArtwork.jpg"});
}

// The show data gets a usable name although each part of it tries to lead elsewhere, and the log
// is stored as usual. The song's name climbs three folders up; it is refused and makes the call
// throw.
TEST_F(ShowDownloadTest, HostileNamesFromTheServiceWriteNothingOutsideTheGivenFolder)
{
    showInfoBody =
        R"({"show_info":{"customer_name":"../../Civic","show_name":"/tmp/Tides","license_id":"..","license_type":"Quenta"}})";
    served = {{"SHOWDATA", ""}, {"SONG", "../../../escaped.mid"}, {"LOG", "Tides-1.0.logdata"}};
    EXPECT_THROW(Download(), vesk_download::DownloadException);
    // Starts one level above the show folder, so that a file written beside it would be counted as
    // well.
    const auto below = FilesBelow(base.path().toStdString());
    ASSERT_EQ(below.size(), 2u);
    for (const auto& name : below)
        EXPECT_EQ(fs::path(name).parent_path(), "Our Show") << name;
    EXPECT_EQ(stored.size(), 2u);
}

TEST_F(ShowDownloadTest, EntriesNamingOneFileAreFetchedOnce)
{
    ServeSongs(3);
    DownloadPlan plan;
    const auto entry = [this](const std::string& path, std::size_t index) {
        return DownloadPlanEntry{"SONG",
                                 path,
                                 "c",
                                 0,
                                 static_cast<int64_t>(Content(index).size()),
                                 0,
                                 0,
                                 service.BaseUrl() + "/files/" + std::to_string(index)};
    };
    // Different spellings of one path count as the same file, and the first entry wins:
    // "data/./a.mid" is data/a.mid again, so the content of file 2 is never requested. The total
    // counts each file once, 17 + 17 = 34 bytes.
    plan.entries = {entry("data/a.mid", 0), entry("data/b.mid", 1), entry("data/./a.mid", 2),
                    entry("data//b.mid", 2), entry("data/a.mid", 0)};
    EXPECT_EQ(Download(vesk::core::PRODUCT_TYPE_QUENTA, &plan).show_name, "Tides");
    EXPECT_EQ(FileRequests(), 2u);
    EXPECT_EQ(totals, std::vector<long>{static_cast<long>(Content(0).size() + Content(1).size())});
    EXPECT_EQ(FilesBelow(ShowFolder()), (std::vector<std::string>{"data/a.mid", "data/b.mid"}));
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::pair<std::string, uint64_t>>{{"data/a.mid", Content(0).size()},
                                                                     {"data/b.mid", Content(1).size()}}));
}

// Two entries are refused, one for climbing out of the folder and one for its empty name. Both
// fail before any request is made, so only the log is fetched, and both are reported.
TEST_F(ShowDownloadTest, RefusesFileNamesThatLeaveTheShowFolder)
{
    served = {{"LOG", "../../escaped.txt"}, {"SONG", ""}, {"LOG", "Tides-1.0.logdata"}};
    EXPECT_THROW(Download(), vesk_download::DownloadException);
    EXPECT_FALSE(fs::exists(fs::path(base.path().toStdString()) / "escaped.txt"));
    // From the show folder, ../../ leads to the parent of the temporary folder, which is where the
    // refused name points.
    EXPECT_FALSE(fs::exists(ShowFolder().parent_path().parent_path() / "escaped.txt"));
    EXPECT_EQ(FileRequests(), 1u);
    EXPECT_EQ(failures.size(), 2u);
}

// Each case replaces the service's handler and then expects the exact text. A JSON message in the
// answer is quoted to the user; a plain body such as "down" is left out.
TEST_F(ShowDownloadTest, ServiceFailuresAreDownloadExceptions)
{
    struct Case {
        std::function<void()> arrange;
        std::string text;
    };
    const Case cases[] = {
        {[this] {
             service.SetHandler(
                 [](const fake::Request&) { return fake::Response::Text(401, R"({"message":"Bad key"})"); });
         },
         "Unable to Get Show Information. The web service answered with HTTP status 401: \"Bad key\"."},
        {[this] { service.SetHandler([](const fake::Request&) { return fake::Response::Text(200, "{}"); }); },
         "The show information names no show."},
        {[this] {
             // The show information must succeed here, so that the download gets as far as the
             // file list.
             service.SetHandler([this](const fake::Request& request) {
                 return request.path == "/getshowinfo" ? Answer(request) : fake::Response::Text(500, "down");
             });
         },
         "Getting file list failed: The web service answered with HTTP status 500."},
    };
    for (const auto& c : cases) {
        c.arrange();
        try {
            Download();
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const vesk_download::DownloadException& error) {
            EXPECT_EQ(error.what(), c.text);
        }
    }
}

TEST_F(ShowDownloadTest, AGivenPlanIsUsedAsItIs)
{
    ServeSongs(3);
    DownloadPlan plan;
    // The plan says 5 bytes while the service sends 17. The reported total follows the plan, and
    // the difference is no failure.
    plan.entries.push_back(
        DownloadPlanEntry{"SONG", "data/only.mid", "c1", 0, 5, 0, 0, service.BaseUrl() + "/files/1"});
    EXPECT_EQ(Download(vesk::core::PRODUCT_TYPE_QUENTA, &plan).show_name, "Tides");
    EXPECT_EQ(FilesBelow(ShowFolder()), std::vector<std::string>{"data/only.mid"});
    for (const auto& request : service.Requests())
        EXPECT_NE(request.path, "/getallshowfiles");
    EXPECT_EQ(totals, std::vector<long>{5});

    // A plan without entries is a success with nothing to fetch.
    DownloadPlan empty;
    EXPECT_EQ(Download(vesk::core::PRODUCT_TYPE_QUENTA, &empty).show_name, "Tides");
}

} // namespace
