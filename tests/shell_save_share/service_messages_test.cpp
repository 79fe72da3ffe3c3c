// What each change-log operation of the main window tells the user when the fake web service fails
// its request, for each way of failing: an error page, a message that is no text, no answer, a
// connection closed without a reply, and a reply that trickles in. Every QML warning fails the test.

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "changelog_manager/changelog_manager_window_names.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/web_service_settings.h"
#include "web_service_show_fixture.h"
#include "window_driver.h"

using save_share_test::CurrentDialog;
using save_share_test::ServerLogsJson;
using save_share_test::ShownDialog;
using vesk::fixtures::ShowBuilder;
using vesk::shell_test::TwoSongShow;
using namespace std::chrono_literals;

namespace {

// The limits a failure is cut by. The requests an operation makes before the one that fails run
// under them too, and on a loaded machine even a request answered at once can take some hundred
// milliseconds.
constexpr std::chrono::milliseconds kShortLimit = 2s;

struct Failure {
    const char* name;
    std::function<fake::Response(fake::Response)> alter;
    std::string text;
    // The time-out while nothing arrives, and the limit in all of a request and of a file fetch.
    std::chrono::milliseconds quietFor = 15s;
    std::chrono::milliseconds inAll = 5min;
};

const std::vector<Failure>& Failures()
{
    static const std::vector<Failure> failures = {
        {"a page of status 500",
         [](fake::Response) { return fake::Response::Text(500, "<html><body><h1>500</h1></body></html>"); },
         "The web service answered with HTTP status 500."},
        {"a message that is a number",
         [](fake::Response) { return fake::Response::Text(404, R"({"message": 404})"); },
         "The web service answered with HTTP status 404."},
        {"never answers",
         [](fake::Response reply) {
             reply.noReply = true;
             return reply;
         },
         vesk::networking::NoAnswerText(), kShortLimit, kShortLimit},
        {"closes without a reply",
         [](fake::Response reply) {
             reply.dropConnection = true;
             return reply;
         },
         vesk::networking::NoAnswerText()},
        // The usual reply, one byte at a time: it would arrive whole long after the limit.
        {"trickles",
         [](fake::Response reply) {
             reply.body = std::make_shared<const std::string>(*reply.body + std::string(64, ' '));
             reply.dripBytes = 1;
             reply.dripInterval = 100ms;
             return reply;
         },
         vesk::networking::NoAnswerText(), 15s, kShortLimit},
    };
    return failures;
}

class ServiceMessagesTest : public save_share_test::WebServiceShowTest {
protected:
    ~ServiceMessagesTest() override
    {
        vesk::networking::SetRequestTimeout(15s);
        vesk::networking::SetRequestTimeLimit(30s);
        vesk::networking::SetFetchTimeout(5min);
    }

    static void SetLimits(const Failure& failure)
    {
        vesk::networking::SetRequestTimeout(failure.quietFor);
        vesk::networking::SetRequestTimeLimit(std::min<std::chrono::milliseconds>(failure.inAll, 30s));
        vesk::networking::SetFetchTimeout(failure.inAll);
    }

    // Opens "View Past Logs..." as the menu does; null when no window shows.
    QQuickWindow* OpenManager()
    {
        QMetaObject::invokeMethod(controller_->GetQmlObject(), "changelogManagerOpened");
        return window_driver::FindWindow(QStringLiteral("Event Log Manager"));
    }

    // Chooses the server's version 2.0 in the change-log manager; what the window then says.
    ShownDialog ChooseServerVersion()
    {
        QQuickWindow* manager = OpenManager();
        if (manager == nullptr)
            return {"no manager", ""};
        QMetaObject::invokeMethod(manager, "loadSelectedServer", Q_ARG(int, 0));
        return CurrentDialog();
    }

    void PressShare()
    {
        QObject* editBar = controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("editBar"));
        QMetaObject::invokeMethod(editBar, "shareButton");
    }
};

} // namespace

TEST_F(ServiceMessagesTest, EachOperationTellsHowTheServiceFailedIt)
{
    struct Operation {
        const char* name;
        const char* path;
        std::function<ShownDialog()> run;
        // What the window says, made from the failure text; the upload's text goes on after it.
        std::function<ShownDialog(const std::string&)> said;
        bool saidFirst = false;
    };
    const std::vector<Operation> operations = {
        {"Download Latest Log", "/getlatestlog",
         [this] {
             controller_->GetLatestLogClicked_();
             return CurrentDialog();
         },
         [](const std::string& failure) {
             return ShownDialog{"Download Error",
                                "Log failed to download. Get Latest Log Version Failed. " + failure};
         }},
        {"Download Latest Log's file", "/files/log",
         [this] {
             controller_->GetLatestLogClicked_();
             return CurrentDialog();
         },
         [](const std::string& failure) {
             return ShownDialog{
                 "Download Error",
                 "Log failed to download. The change-log file could not be fetched from the server. " +
                     failure};
         }},
        {"View Past Logs...", "/getavailablelogs",
         [this] {
             QQuickWindow* manager = OpenManager();
             if (manager == nullptr)
                 return ShownDialog{"no manager", ""};
             return ShownDialog{"",
                                manager->property(vesk::qt::ChangelogManagerWindowNames::kServerListFailure)
                                    .toString()
                                    .toStdString()};
         },
         [](const std::string& failure) {
             return ShownDialog{"", "The server's change logs could not be listed. " + failure};
         }},
        {"a server version's link", "/getchangeloglinkbyversion", [this] { return ChooseServerVersion(); },
         [](const std::string& failure) {
             return ShownDialog{"Error Selecting Change Log",
                                "Change-log version 2.0 could not be fetched from the server. " + failure};
         }},
        {"a server version's file", "/files/log", [this] { return ChooseServerVersion(); },
         [](const std::string& failure) {
             return ShownDialog{
                 "Error Selecting Change Log",
                 "The change log could not be taken into use: The change-log file could not be "
                 "fetched from the server. " +
                     failure};
         }},
        {"Share's version list", "/getavailablelogs",
         [this] {
             PressShare();
             return CurrentDialog();
         },
         [](const std::string& failure) {
             return ShownDialog{"Server Error on Save", "Failed to get current log on server. " + failure};
         }},
        {"Share's upload", "/sendchangelogbyversion",
         [this] {
             PressShare();
             return CurrentDialog();
         },
         [](const std::string& failure) {
             // Without a reply to the whole change log the service's list is asked, which lacks it.
             if (failure == vesk::networking::NoAnswerText())
                 return ShownDialog{
                     "Save and Share Failed",
                     "The edits failed to upload. The web service did not answer, and its list "
                     "does not hold version 3.0; they may still arrive there. "};
             return ShownDialog{"Save and Share Failed", "The edits failed to upload. " + failure + " "};
         },
         true},
    };
    ShowBuilder server = TwoSongShow();
    for (const Operation& operation : operations) {
        for (const Failure& failure : Failures()) {
            SCOPED_TRACE(std::string(operation.name) + ", " + failure.name);
            answers_.logsBody = ServerLogsJson({{2, 0}});
            answers_.linkFileName = server.LogDataFileName();
            answers_.fileBody = server.LogVersion(2, 0).LogDataJson();
            answers_.alteredPath = operation.path;
            answers_.alter = failure.alter;
            SetLimits(failure);
            ShowBuilder builder = TwoSongShow();
            vesk::qt::MusicalMainController& controller = Open(builder.LogVersion(1, 2));

            ShownDialog shown = operation.run();

            const ShownDialog expected = operation.said(failure.text);
            if (operation.saidFirst && shown.text.rfind(expected.text, 0) == 0)
                shown.text.resize(expected.text.size());
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), operation.saidFirst ? "1.3" : "1.2");
            Close();
        }
    }
}
