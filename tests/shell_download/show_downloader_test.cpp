// The show download window over the real show download against the fake web service: status and
// progress from the file threads (every byte counted, the total reached), each error shown, cancel,
// and destruction while a transfer hangs. Every QML warning fails the test.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "download/show_downloader_controller.h"
#include "fake_web_service.h"
#include "networking_http/download_plan.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/web_service_settings.h"
#include "vesk_core/temporary_file.h"

namespace {

using vesk::qt::ShowDownloaderController;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Drives the download window through whole runs against a fake web service. The fixture answers
// requests from its own fields, so a test sets the fields first, then starts a download of a
// generated plan and watches signals, QML children and files on disk. Signals are recorded through
// direct connections, partly on worker threads, so counters are atomic and lists sit behind a
// mutex. Tests that loop over cases reset the window before opening the next one, and those that
// change the network time-outs put them back at the end.
const char* const kQuentaShow =
    R"({"show_info":{"customer_name":"Civic","show_name":"Tides","license_id":"L1","license_type":"Quenta"}})";

class ShowDownloaderTest : public ::testing::Test {
protected:
    ShowDownloaderTest()
    {
        // Anything that looks up the user's data directory lands in the temporary one, which is
        // removed with the fixture.
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        vesk::networking::SetDefaultBaseUrl(service_.BaseUrl());
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The fields are read at each request, not copied here, so they have to be set before the
        // download starts.
        service_.SetHandler([this](const fake::Request& request) { return Answer(request); });
    }

    ~ShowDownloaderTest() override
    {
        // Replies held at the gate are let go here, as the tests that set one never open it
        // themselves.
        if (gate_)
            gate_->open = true;
        window_.reset();
        // Objects released with deleteLater wait for an event loop, and none runs once the test
        // body has ended, so their deletion is carried out by hand while the engine still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    fake::Response Answer(const fake::Request& request)
    {
        if (request.path == "/getshowinfo")
            return showInfoReply_.value_or(fake::Response::Text(200, showInfo_));
        // The path is taken to be one of the links made by Plan(): "/files/12" loses its first 7
        // characters and gives 12, the file's position in the plan.
        const std::size_t index = std::stoul(request.path.substr(std::string("/files/").size()));
        fake::Response response =
            fake::Response::Text(fileStatus_, fileBody_.empty() ? Content(index) : fileBody_);
        response.noReply = fileNoReply_;
        if (drip_) {
            // A file of 48 KiB goes out in 12 pieces of 4096 bytes, about 180 ms in all, which is
            // longer than the 100 ms between two progress reports.
            response.dripBytes = 4096;
            response.dripInterval = std::chrono::milliseconds(15);
        }
        response.gate = gate_;
        return response;
    }

    std::string Content(std::size_t index) const
    {
        // File 0 is all 'a', file 1 all 'b', and file 26 is 'a' again, so content written to a
        // neighbour's path is noticed.
        return std::string(fileBytes_, static_cast<char>('a' + index % 26));
    }

    std::unique_ptr<DownloadPlan> Plan(std::size_t files) const
    {
        auto plan = std::make_unique<DownloadPlan>();
        for (std::size_t i = 0; i < files; ++i) {
            DownloadPlanEntry entry;
            entry.file_type = "SONG";
            entry.path = "data/song" + std::to_string(i) + ".mid";
            entry.cloud_id = "c" + std::to_string(i);
            // The announced size equals the length of Content(), so a plan's total is the number
            // of files times fileBytes_. A body set through fileBody_ does not change this figure.
            entry.size = static_cast<int64_t>(fileBytes_);
            entry.link = service_.BaseUrl() + "/files/" + std::to_string(i);
            plan->entries.push_back(entry);
        }
        return plan;
    }

    // Opens the window and starts the download of `files` files.
    void Start(std::size_t files)
    {
        OpenWindow();
        ASSERT_NE(Screen(), nullptr);
        // Connected before the download begins, so that no emission is missed.
        complete_ = Count(&ShowDownloaderController::downloadComplete);
        cancelled_ = Count(&ShowDownloaderController::Cancelled);
        window_->Download(Plan(files));
    }

    // Emissions of a signal of the window, which the worker also emits: counted where emitted.
    std::shared_ptr<std::atomic<int>> Count(void (ShowDownloaderController::*signal)())
    {
        // The connection holds its own share of the counter, so an emission still finds it after
        // the fixture's pointer has been replaced.
        auto count = std::make_shared<std::atomic<int>>(0);
        QObject::connect(
            window_.get(), signal, window_.get(), [count] { ++*count; }, Qt::DirectConnection);
        return count;
    }

    void OpenWindow()
    {
        // The new window is built before the assignment drops an old one, so a test that wants one
        // window at a time has to reset window_ first.
        window_ = std::make_unique<ShowDownloaderController>(
            &engine_, nullptr, vesk::core::PRODUCT_TYPE_QUENTA, vesk::core::CredentialBytes::FromHex("0a0b"),
            ShowFolder().string());
    }

    QWindow* Screen() const { return qobject_cast<QWindow*>(window_->GetQmlObject()); }

    // Looks for the QML objectName at any depth and gives null when there is no such child.
    QObject* Child(const char* name) const { return window_->GetQmlObject()->findChild<QObject*>(name); }

    bool FileRequested() const
    {
        for (const fake::Request& request : service_.Requests())
            if (request.path.rfind("/files/", 0) == 0)
                return true;
        return false;
    }

    fs::path ShowFolder() const { return fs::path(dataHome_.path().toStdString()) / "Our Show"; }

    // Members are destroyed in reverse order, so the directory and the service outlast the engine
    // and the window that use them.
    QTemporaryDir dataHome_;
    fake::WebService service_;
    std::string showInfo_ = kQuentaShow;
    // In place of the show information when set.
    std::optional<fake::Response> showInfoReply_;
    int fileStatus_ = 200;
    // When empty, each file gets its generated content; otherwise this one body is sent for all of
    // them.
    std::string fileBody_;
    bool fileNoReply_ = false;
    std::size_t fileBytes_ = 48 * 1024;
    bool drip_ = true;
    // Null except in the tests that hold a transfer in flight.
    std::shared_ptr<fake::Gate> gate_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<ShowDownloaderController> window_;
    std::shared_ptr<std::atomic<int>> complete_;
    std::shared_ptr<std::atomic<int>> cancelled_;
};

TEST_F(ShowDownloaderTest, DownloadsThePlanSayingWhatItDoesAndCountingEveryByte)
{
    struct Case {
        const char* name;
        std::size_t files;
        std::size_t fileBytes;
        bool drip;
    };
    const std::vector<Case> cases = {
        {"a few files arriving slowly", 4, 48 * 1024, true},
        {"many small files", 60, 3000, false},
        {"a few large files", 3, 6 * 1024 * 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileBytes_ = c.fileBytes;
        drip_ = c.drip;
        struct Total {
            Clock::time_point at;
            double done;
            double total;
        };
        // The recording lambdas below refer to these locals, so they may run only while this round
        // lasts; resetting the window at its end cuts the connections.
        std::mutex mutex;
        std::vector<Total> totals;
        std::vector<std::string> statuses;

        OpenWindow();
        complete_ = Count(&ShowDownloaderController::downloadComplete);
        // Direct connections: recorded on the reporting threads, in the order of the reports.
        QObject::connect(
            window_.get(), &ShowDownloaderController::totalProgressChanged, window_.get(),
            [&](double done, double total) {
                std::lock_guard lock(mutex);
                totals.push_back({Clock::now(), done, total});
            },
            Qt::DirectConnection);
        QObject::connect(
            window_.get(), &ShowDownloaderController::statusChanged, window_.get(),
            [&](const QString& status) {
                std::lock_guard lock(mutex);
                statuses.push_back(status.toStdString());
            },
            Qt::DirectConnection);
        testing::internal::CaptureStdout();
        window_->Download(Plan(c.files));
        // Waiting runs the event loop, so signals queued for this thread are delivered meanwhile.
        const bool completed = QTest::qWaitFor([this] { return complete_->load() == 1; }, 60000);
        // The capture is closed before the assertion, so a failed round does not leave it open;
        // GoogleTest allows only one capture of a stream at a time.
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(completed);
        for (std::size_t i = 0; i < c.files; ++i) {
            std::ifstream file(ShowFolder() / "data" / ("song" + std::to_string(i) + ".mid"),
                               std::ios::binary);
            std::stringstream content;
            content << file.rdbuf();
            EXPECT_EQ(content.str(), Content(i)) << i;
        }
        const std::string count = std::to_string(c.files);
        EXPECT_EQ(window_->Status(), count + " of " + count + " files finished");
        EXPECT_EQ(window_->FilesStored(), c.files);
        EXPECT_EQ(window_->FileCount(), c.files);

        std::lock_guard lock(mutex);
        // Every count has to appear once and in order, though files finish on several threads: 4
        // files give "0 of 4" up to "4 of 4", five lines after the two opening ones.
        std::vector<std::string> expected = {"Getting Show Info...", "Getting Show Data..."};
        for (std::size_t i = 0; i <= c.files; ++i)
            expected.push_back(std::to_string(i) + " of " + count + " files finished");
        EXPECT_EQ(statuses, expected);

        // Whole byte counts of this size are exact in a double, so the totals can be compared for
        // equality.
        const double total = static_cast<double>(c.files * c.fileBytes);
        ASSERT_FALSE(totals.empty());
        for (std::size_t i = 0; i < totals.size(); ++i) {
            EXPECT_EQ(totals[i].total, total);
            // Progress may stand still between two reports, but it may not go back or pass the
            // total.
            EXPECT_LE(totals[i].done, totals[i].total);
            if (i > 0)
                EXPECT_GE(totals[i].done, totals[i - 1].done);
        }
        // Throttled, but for the last report, which says all has arrived. The stamps are taken
        // after the throttle has read its clock, each a little later, so gaps between two of them
        // are not exact (the throttle's own test checks them): count the reports instead.
        const auto span = totals.back().at - totals.front().at;
        // The division drops the remainder: a span of 250 ms allows 3 + 2 = 5 reports. Two of the
        // three cover the first report and the unthrottled last one, and the third leaves room for
        // the inexact stamps.
        EXPECT_LE(totals.size(), 3 + static_cast<std::size_t>(span / std::chrono::milliseconds(100)));
        EXPECT_EQ(totals.back().done, total);
        // The screen shows the whole once the queued signals are in.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Child("progressBar")->property("value").toDouble() == 1.0; }, 5000));
        // Above 1 MiB the text counts in MB, otherwise in kB, and fractions are cut. The three
        // cases read 192/192 kB (196608 bytes), 175/175 kB (180000 bytes, 175.8 before the cut)
        // and 18/18 MB.
        const int unit = total > 1048576 ? 1048576 : 1024;
        const std::string whole = std::to_string(static_cast<long>(total) / unit);
        EXPECT_EQ(Child("progressText")->property("text").toString().toStdString(),
                  whole + "/" + whole + (unit == 1024 ? " kB" : " MB"));
        // The last file's own progress can fill the bar before the status of its storing arrives.
        const auto statusText = [&] {
            return Child("statusText")->property("text").toString().toStdString();
        };
        // The result of the wait is not needed, since the comparison after it fails with both
        // texts printed.
        QTest::qWaitFor([&] { return statusText() == window_->Status(); }, 5000);
        EXPECT_EQ(statusText(), window_->Status());
        // The window goes before its files are removed, and the folder before the next round,
        // whose plan uses the same file names again.
        window_.reset();
        fs::remove_all(ShowFolder());
    }
}

// A failed file is told by its HTTP status and the service's message (dialog and status line), never
// by the network layer's code or the reply's body.
TEST_F(ShowDownloaderTest, EachErrorIsShownAndAcknowledgingItLetsTheProgramGoOn)
{
    struct Case {
        const char* name;
        const char* showInfo;
        int fileStatus;
        std::string fileBody;
        bool fileNoReply;
        const char* dialog;
        std::string text;
        // Whether the download screen is still visible behind the dialog, which holds only for the
        // show of the other product.
        bool screenStays;
        // Set for the failures of a file itself, where the status line and the console are checked
        // as well as the dialog.
        bool toldInStatusLine;
    };
    const std::vector<Case> cases = {
        {"a file failing with the service's message", kQuentaShow, 500, R"({"message":"Disk full"})", false,
         "downloadErrorDialog", "The web service answered with HTTP status 500: \"Disk full\".", false, true},
        {"a file failing with a page", kQuentaShow, 404, "<html><body>Not Found</body></html>", false,
         "downloadErrorDialog", "The web service answered with HTTP status 404.", false, true},
        {"a file the service never answers", kQuentaShow, 200, "", true, "downloadErrorDialog",
         vesk::networking::NoAnswerText(), false, true},
        {"a show of the other product",
         R"({"show_info":{"customer_name":"Civic","show_name":"Tides","license_id":"L1","license_type":"Orvelo"}})",
         200, "", false, "productTypeErrorDialog", "This show belongs to Orvelo, but this program is Quenta.",
         true, false},
        {"no show information", "{}", 200, "", false, "downloadErrorDialog",
         "The show information names no show.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showInfo_ = c.showInfo;
        fileStatus_ = c.fileStatus;
        fileBody_ = c.fileBody;
        fileNoReply_ = c.fileNoReply;
        // The unanswered file needs a short limit to fail within the 20 seconds waited below. The
        // other cases get five minutes, so that a time-out cannot take the place of the error
        // under test.
        vesk::networking::SetFetchTimeout(c.fileNoReply ? std::chrono::milliseconds(400)
                                                        : std::chrono::milliseconds(std::chrono::minutes(5)));
        testing::internal::CaptureStderr();
        Start(2);
        QObject* dialog = Child(c.dialog);
        ASSERT_NE(dialog, nullptr);
        const bool shown = QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 20000);
        // Taken before the assertion, so the capture is closed even when the dialog did not
        // appear.
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(shown);
        // Finding the text at position 0 means the dialog begins with it; more may follow.
        EXPECT_EQ(dialog->property("text").toString().toStdString().rfind(c.text, 0), 0u)
            << dialog->property("text").toString().toStdString();
        if (c.toldInStatusLine) {
            EXPECT_EQ(Child("statusText")->property("text").toString().toStdString(), c.text);
            // The console keeps its line for each failed file.
            EXPECT_NE(
                errors.find("There has been a network error. Please check your network connection and try "
                            "again.\n"),
                std::string::npos)
                << errors;
        }
        // The screen hides by a call queued after the dialog's.
        QTest::qWaitFor([this, &c] { return Screen()->isVisible() == c.screenStays; }, 5000);
        EXPECT_EQ(Screen()->isVisible(), c.screenStays);
        // Showing the error completes nothing yet: the program goes on only when the user has
        // acknowledged the dialog.
        EXPECT_EQ(complete_->load(), 0);

        // Emits the dialog's signal by name, as its button would. The handlers run within the call
        // on this thread, so the count is read straight after it; it must be one although the plan
        // has two files.
        QMetaObject::invokeMethod(dialog, "accepted");
        EXPECT_EQ(complete_->load(), 1);
        EXPECT_EQ(cancelled_->load(), 0);
        window_.reset();
    }
    // The limit is set through a free function and not held by the fixture, so it is put back for
    // the tests that follow.
    vesk::networking::SetFetchTimeout(std::chrono::minutes(5));
}

// The show information request is told by its status and the service's message, or as the service
// not answering; never by the reply's body.
TEST_F(ShowDownloaderTest, AFailedShowInformationRequestIsToldInTheUsersWords)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        fake::Response reply;
        std::string text;
        // Bounds how long the service may stay silent, while the next field bounds the request as
        // a whole. The silent reply runs into the first after 300 ms; the trickling one is not
        // quiet long enough for that and is stopped by the second after 500 ms. Cases that name
        // neither get the values restored at the end of the test.
        std::chrono::milliseconds quietFor = 15s;
        std::chrono::milliseconds inAll = 30s;
    };
    const fake::Response silent = fake::Response::NoReply();
    const fake::Response dropped = fake::Response::Dropped();
    const fake::Response trickle = fake::Response::Trickled(200, kQuentaShow, 100ms);
    const std::string unable = "Unable to Get Show Information. ";
    // The service's message is quoted only when it is a JSON string: the number 404 is left out
    // and the text ends with the status, while "Unknown licence" follows the status in quotes.
    const std::vector<Case> cases = {
        {"a page of status 500", fake::Response::Text(500, "<html><body><h1>500</h1></body></html>"),
         unable + "The web service answered with HTTP status 500."},
        {"a message that is a number", fake::Response::Text(404, R"({"message": 404})"),
         unable + "The web service answered with HTTP status 404."},
        {"a message", fake::Response::Text(401, R"({"message": "Unknown licence"})"),
         unable + R"(The web service answered with HTTP status 401: "Unknown licence".)"},
        {"never answers", silent, unable + vesk::networking::NoAnswerText(), 300ms},
        {"closes without a reply", dropped, unable + vesk::networking::NoAnswerText()},
        {"trickles", trickle, unable + vesk::networking::NoAnswerText(), 15s, 500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole reply, status and transport behaviour included, where showInfo_ could
        // change only the body of a 200.
        showInfoReply_ = c.reply;
        vesk::networking::SetRequestTimeout(c.quietFor);
        vesk::networking::SetRequestTimeLimit(c.inAll);
        testing::internal::CaptureStderr();
        Start(2);
        QObject* dialog = Child("downloadErrorDialog");
        ASSERT_NE(dialog, nullptr);
        const bool shown = QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 20000);
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(shown);
        // The whole text is compared, so nothing from the reply's body can trail behind the
        // message.
        EXPECT_EQ(dialog->property("text").toString().toStdString(), c.text);
        // The same words must stand on the error stream, ending their line.
        EXPECT_NE(errors.find(c.text + "\n"), std::string::npos) << errors;
        // Without show information the download stops before the first file is asked for.
        EXPECT_FALSE(FileRequested());
        QMetaObject::invokeMethod(dialog, "accepted");
        EXPECT_EQ(complete_->load(), 1);
        window_.reset();
    }
    vesk::networking::SetRequestTimeout(15s);
    vesk::networking::SetRequestTimeLimit(30s);
}

TEST_F(ShowDownloaderTest, CancelStopsTheTransferInFlightWithoutCompleting)
{
    // Has to be set before the start, as Answer() puts it into each reply. It stays closed for the
    // whole test, so no file can arrive before the cancel.
    gate_ = std::make_shared<fake::Gate>();
    Start(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return FileRequested(); }, 10000));
    // The screen must have been visible once, or finding it hidden after the cancel would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Screen()->isVisible(); }, 5000));

    QMetaObject::invokeMethod(Child("cancelButton"), "clicked");
    // The first count comes from the button itself, within the call above.
    EXPECT_EQ(cancelled_->load(), 1);
    // The worker ends on its own, its transfers aborted, and says so once more.
    ASSERT_TRUE(QTest::qWaitFor([this] { return cancelled_->load() == 2; }, 10000));
    EXPECT_FALSE(Screen()->isVisible());
    EXPECT_EQ(complete_->load(), 0);
    // Neither a finished file nor a temporary one may be left behind. The data folder itself has
    // to exist by now, since the directory iterator below throws when it is missing.
    EXPECT_FALSE(fs::exists(ShowFolder() / "data" / "song0.mid"));
    for (const auto& entry : fs::directory_iterator(ShowFolder() / "data"))
        EXPECT_FALSE(vesk::IsTemporaryFileName(entry.path().filename().string())) << entry.path();
}

TEST_F(ShowDownloaderTest, DestroyingTheWindowMidTransferDoesNotWaitForTheTransfer)
{
    // Nothing opens this gate until the fixture is torn down, so no transfer can end by itself
    // within the measured time.
    gate_ = std::make_shared<fake::Gate>();
    Start(20);
    ASSERT_TRUE(QTest::qWaitFor([this] { return FileRequested(); }, 10000));
    // Taken only after a file request has reached the service, so the destruction being timed
    // meets a transfer under way and not one still to begin.
    const auto before = Clock::now();
    window_.reset();
    // The transfers' own time-out is minutes; the stop flag ends them at once.
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(5));
}

} // namespace
