// The main window's save, share and latest-log slots over a fixture show, against the fake web
// service: which version each writes, what it sends, the flags and buttons after it, and the
// dialogs of its failures. Every QML warning fails the test.

#include <QObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "controller/edit_controller.h"
#include "edit_bar/time_line_editor_bar_names.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "web_service_show_fixture.h"

using save_share_test::CurrentDialog;
using save_share_test::EndsWith;
using save_share_test::ReadFile;
using save_share_test::ServerLogsJson;
using save_share_test::ShownDialog;
using vesk::fixtures::ShowBuilder;
using vesk::qt::MusicalMainController;
using vesk::shell_test::TwoSongShow;

namespace TimeLineEditorBarNames = vesk::qt::TimeLineEditorBarNames;

namespace {

class SaveShareTest : public save_share_test::WebServiceShowTest {
protected:
    // The version numbers of the uploads the service received, as "M.m".
    std::vector<std::string> Uploads() const
    {
        return RequestedVersions("/sendchangelogbyversion", "version_major", "version_minor");
    }

    QObject* EditBar() const
    {
        return controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("editBar"));
    }

    // Presses a button of the edit bar as the user does.
    void Press(const char* button) { QMetaObject::invokeMethod(EditBar(), button); }

    bool ButtonEnabled(const char* control) const
    {
        return qvariant_cast<QObject*>(EditBar()->property(control))->property("enabled").toBool();
    }
};

} // namespace

TEST_F(SaveShareTest, SaveWritesTheNextMinorVersionAndClearsNeedsSave)
{
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(2, 4));
    std::ofstream(LogFile(1, 9)) << "older";
    int completed = 0;
    QObject::connect(&controller, &MusicalMainController::SaveCompleted, [&] { ++completed; });

    Press("saveButton");

    EXPECT_TRUE(std::filesystem::exists(LogFile(2, 5)));
    EXPECT_TRUE(EndsWith(controller.GetPlayer()->GetChangelogFilename(), LogFile(2, 5).filename().string()));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "2.5");
    EXPECT_FALSE(Flags().NeedsSave());
    EXPECT_TRUE(Flags().NeedsUpload());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CurrentDialog().title, "Save Complete");
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(SaveShareTest, ASaveBeyondMinorVersion255IsRefusedAndTheButtonsStayUsable)
{
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(3, 255));
    int completed = 0;
    QObject::connect(&controller, &MusicalMainController::SaveCompleted, [&] { ++completed; });

    Press("saveButton");

    EXPECT_EQ(CurrentDialog().title, "Save Failed");
    EXPECT_FALSE(std::filesystem::exists(LogFile(3, 0)));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "3.255");
    EXPECT_TRUE(Flags().NeedsSave());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kSaveControl));
    EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kShareControl));
}

TEST_F(SaveShareTest, ShareSavesAndUploadsTheMajorVersionAboveTheServers)
{
    ShowBuilder builder = TwoSongShow();
    answers_.logsBody = ServerLogsJson({{1, 0}, {3, 2}, {2, 7}});
    MusicalMainController& controller = Open(builder.LogVersion(0, 3));

    Press("shareButton");

    EXPECT_EQ(Uploads(), std::vector<std::string>{"4.0"});
    EXPECT_TRUE(std::filesystem::exists(LogFile(4, 0)));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "4.0");
    EXPECT_FALSE(Flags().NeedsSave());
    EXPECT_FALSE(Flags().NeedsUpload());
    EXPECT_EQ(CurrentDialog(),
              (ShownDialog{"Share Complete", "Your edits are now available in Quenta and Orvelo."}));
}

TEST_F(SaveShareTest, ShareOverAnEmptyServerListUploadsVersionOne)
{
    ShowBuilder builder = TwoSongShow();
    Open(builder.LogVersion(0, 3));

    Press("shareButton");

    EXPECT_EQ(Uploads(), std::vector<std::string>{"1.0"});
    EXPECT_TRUE(std::filesystem::exists(LogFile(1, 0)));
}

TEST_F(SaveShareTest, AShareWithoutTheServersListSavesNothingAndSaysWhy)
{
    struct Case {
        const char* name;
        int logsStatus;
        std::vector<std::pair<int, int>> serverLogs;
        bool noAddress;
        std::string title;
        std::string text;
        const char* logsBody = nullptr; // in place of the list of serverLogs
    };
    const std::vector<Case> cases = {
        {"list refused",
         500,
         {},
         false,
         "Server Error on Save",
         "Failed to get current log on server. The web service answered with HTTP status 500."},
        {"empty list reply",
         200,
         {},
         false,
         "Server Error on Save",
         "Failed to get current log on server. The web service's reply could not be read.",
         ""},
        {"list reply of a page",
         200,
         {},
         false,
         "Server Error on Save",
         "Failed to get current log on server. The web service's reply could not be read.",
         "<html><body>Service Unavailable</body></html>"},
        {"no service address",
         200,
         {{1, 0}},
         true,
         "Server Error on Save",
         "Failed to get current log on server. No web service is configured. Set its address, "
         "\"webServiceUrl\", in the show settings file "},
        {"major 255 on the server",
         200,
         {{255, 0}},
         false,
         "Share Failed",
         "The server already holds change-log version 255, the last major version."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.logsStatus = c.logsStatus;
        answers_.logsBody = c.logsBody != nullptr ? c.logsBody : ServerLogsJson(c.serverLogs);
        ShowBuilder builder = TwoSongShow();
        Open(builder.LogVersion(0, 3));
        if (c.noAddress)
            ForgetServiceAddress();
        const int major = c.serverLogs.empty() ? 1 : c.serverLogs.front().first + 1;

        Press("shareButton");

        EXPECT_EQ(CurrentDialog().title, c.title);
        EXPECT_EQ(CurrentDialog().text.rfind(c.text, 0), 0u) << CurrentDialog();
        if (c.noAddress) {
            EXPECT_NE(CurrentDialog().text.find(SettingsFile().string()), std::string::npos);
            EXPECT_TRUE(service_.Requests().empty());
        }
        EXPECT_FALSE(std::filesystem::exists(LogFile(major, 0)));
        EXPECT_TRUE(Uploads().empty());
        EXPECT_TRUE(Flags().NeedsSave());
        EXPECT_TRUE(Flags().NeedsUpload());
        EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kSaveControl));
        EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kShareControl));
        Close();
    }
}

TEST_F(SaveShareTest, AFailedUploadSavesTheEditsAsTheNextMinorVersionInsteadAndSaysSo)
{
    struct Case {
        const char* name;
        int localMinor;
        int uploadStatus;
        std::string reason;
        std::string outcome;
        // When the newest local version has the last minor version, the unshared file keeps the edits.
        bool keptUnshared;
    };
    const std::vector<Case> cases = {
        {"refused", 2, 500, "The web service answered with HTTP status 500.",
         "Nothing was shared; your edits were saved on this machine as version 3.3.", false},
        {"no answer", 2, 0, "The web service did not answer.",
         "Nothing was shared; your edits were saved on this machine as version 3.3.", false},
        {"last minor version", 255, 500, "The web service answered with HTTP status 500.",
         "Nothing was shared; your edits stay on this machine as version 5.0, which the server does not have",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.logsBody = ServerLogsJson({{1, 0}, {4, 1}});
        answers_.uploadStatus = c.uploadStatus;
        ShowBuilder builder = TwoSongShow();
        MusicalMainController& controller = Open(builder.LogVersion(3, c.localMinor));

        Press("shareButton");

        // One upload per Share, also when the service closes the connection without a reply.
        EXPECT_EQ(Uploads(), std::vector<std::string>{"5.0"});
        const ShownDialog dialog = CurrentDialog();
        EXPECT_EQ(dialog.title, "Save and Share Failed");
        EXPECT_EQ(dialog.text.rfind("The edits failed to upload. " + c.reason, 0), 0u) << dialog;
        EXPECT_NE(dialog.text.find(c.outcome), std::string::npos) << dialog;
        EXPECT_EQ(std::filesystem::exists(LogFile(5, 0)), c.keptUnshared);
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), c.keptUnshared ? "5.0" : "3.3");
        if (!c.keptUnshared)
            EXPECT_TRUE(std::filesystem::exists(LogFile(3, 3)));
        EXPECT_EQ(Flags().NeedsSave(), c.keptUnshared);
        EXPECT_TRUE(Flags().NeedsUpload());
        EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kShareControl));
        Close();
    }
}

TEST_F(SaveShareTest, TheLatestLogIsFetchedAndTakenIntoUse)
{
    ShowBuilder builder = TwoSongShow();
    builder.LogVersion(1, 2);
    ShowBuilder server = TwoSongShow();
    answers_.fileBody = server.LogVersion(4, 0).LogDataJson();
    answers_.linkFileName = server.LogDataFileName();
    MusicalMainController& controller = Open(builder);

    controller.GetLatestLogClicked_();

    EXPECT_EQ(CurrentDialog(), (ShownDialog{"Download successful", "Log version 4.0 has been downloaded."}));
    EXPECT_EQ(ReadFile(LogFile(4, 0)), answers_.fileBody);
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "4.0");
    EXPECT_FALSE(Flags().NeedsSave());
}

TEST_F(SaveShareTest, AFailedLatestLogRequestSaysWhatTheServiceSaidAndAsksNothingFurther)
{
    struct Case {
        const char* name;
        int latestStatus;
        std::string latestBody;
        int linkStatus;
        bool noAddress;
        std::string text;
        bool linkAsked;
    };
    const std::string prefix = "Log failed to download. ";
    const std::vector<Case> cases = {
        {"refused with a message", 500, R"({"message": "Licence expired"})", 200, false,
         R"(Get Latest Log Version Failed. The web service answered with HTTP status 500: "Licence expired".)",
         false},
        {"a message that is no text", 404, R"({"message": 404})", 200, false,
         "Get Latest Log Version Failed. The web service answered with HTTP status 404.", false},
        {"an empty reply", 200, "", 200, false,
         "Get Latest Log Version Failed. The web service's reply could not be read.", false},
        {"a page in place of a version", 200, "<html><body>Maintenance</body></html>", 200, false,
         "Get Latest Log Version Failed. The web service's reply could not be read.", false},
        {"link refused", 200, R"({"major": 4, "minor": 0})", 502, false,
         "Latest Log Link Request Failed. The web service answered with HTTP status 502.", true},
        {"no service address", 200, R"({"major": 4, "minor": 0})", 200, true,
         "No web service is configured. Set its address, \"webServiceUrl\", in the show settings file ",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.latestStatus = c.latestStatus;
        answers_.latestBody = c.latestBody;
        answers_.linkStatus = c.linkStatus;
        ShowBuilder builder = TwoSongShow();
        MusicalMainController& controller = Open(builder.LogVersion(1, 2));
        if (c.noAddress)
            ForgetServiceAddress();

        controller.GetLatestLogClicked_();

        const ShownDialog dialog = CurrentDialog();
        EXPECT_EQ(dialog.title, "Download Error");
        EXPECT_EQ(dialog.text.rfind(prefix + c.text, 0), 0u) << dialog;
        if (c.noAddress)
            EXPECT_TRUE(EndsWith(dialog.text, SettingsFile().string() + ".")) << dialog;
        else
            EXPECT_EQ(dialog.text, prefix + c.text);
        EXPECT_EQ(RequestedVersions("/getchangeloglinkbyversion", "major_version", "minor_version").size(),
                  c.linkAsked ? 1u : 0u);
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.2");
        EXPECT_TRUE(Flags().NeedsSave());
        Close();
    }
}

TEST_F(SaveShareTest, AFailedLatestLogFetchTakesNothingIntoUse)
{
    struct Case {
        const char* name;
        std::string fileName;
        int fileStatus;
        std::string body;
    };
    ShowBuilder server = TwoSongShow();
    const std::string log = server.LogVersion(4, 0).LogDataJson();
    const std::string name = server.LogDataFileName();
    const std::vector<Case> cases = {
        {"empty body", name, 200, ""},
        {"not found", name, 404, "missing"},
        {"leaves the folder", "../" + name, 200, log},
        {"absolute name", "/tmp/" + name, 200, log},
        {"not a change log", "Test Show-4.0.txt", 200, log},
        {"no name", "", 200, log},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.linkFileName = c.fileName;
        answers_.fileStatus = c.fileStatus;
        answers_.fileBody = c.body;
        ShowBuilder builder = TwoSongShow();
        MusicalMainController& controller = Open(builder.LogVersion(1, 2));

        controller.GetLatestLogClicked_();

        EXPECT_EQ(CurrentDialog().title, "Download Error");
        EXPECT_EQ(CurrentDialog().text.rfind("Log failed to download. ", 0), 0u) << CurrentDialog();
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.2");
        EXPECT_FALSE(std::filesystem::exists(LogFile(4, 0)));
        EXPECT_FALSE(std::filesystem::exists(ShowPath().parent_path() / name));
        EXPECT_TRUE(Flags().NeedsSave());
        Close();
    }
}
