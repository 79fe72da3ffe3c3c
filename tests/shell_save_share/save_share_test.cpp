// The main window's save, share and latest-log slots over a fixture show, against the fake web
// service: which version each writes, what it sends, the flags and buttons after it, and the
// dialogs of its failures. Every QML warning fails the test.

#include <QObject>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "client_limits.h"
#include "controller/edit_controller.h"
#include "edit_bar/time_line_editor_bar_names.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "networking_http/web_service_settings.h"
#include "vesk_core/events.h"
#include "web_service_show_fixture.h"
#include "window_driver.h"

using save_share_test::CurrentDialog;
using save_share_test::EndsWith;
using save_share_test::ReadFile;
using save_share_test::ServerLogsJson;
using save_share_test::ShownDialog;
using vesk::fixtures::ShowBuilder;
using vesk::qt::MusicalMainController;
using vesk::shell_test::TwoSongShow;

namespace TimeLineEditorBarNames = vesk::qt::TimeLineEditorBarNames;
using namespace std::chrono_literals;

namespace {

// The show with markers in its second song whose names make its change log about `bytes` larger.
ShowBuilder WithMarkers(ShowBuilder builder, std::size_t bytes)
{
    // The division below rounds down: 64 KiB gives 16 markers with 64000 bytes of names, and 3 MiB
    // gives 786 markers. A size under 4000 bytes adds none.
    constexpr std::size_t kNameBytes = 4000;
    for (std::size_t i = 0; i < bytes / kNameBytes; ++i)
        builder.Song("2").Event(
            CL::Marker(static_cast<uint32_t>(i), std::string(kNameBytes, 'm'), "m" + std::to_string(i)));
    return builder;
}

// Adds the edit bar's buttons and the received upload to the show fixture. Tests call Open before
// Press or ButtonEnabled, because both reach the bar through controller_, which is used without a
// check.
class SaveShareTest : public save_share_test::WebServiceShowTest {
protected:
    // The body of the first upload the service received; empty without one.
    std::string UploadedBody() const
    {
        // Paths are compared by their ending, whatever prefix stands before it. The search stops
        // at the first match, so a second upload would not show here; Uploads() is what tells how
        // many went out.
        for (const fake::Request& request : service_.Requests())
            if (EndsWith(request.path, "/sendchangelogbyversion"))
                return request.body;
        return {};
    }

    QObject* EditBar() const
    {
        // Looked up anew on each call, so a test that opens several shows in a loop gets the bar
        // of the current window and not one kept from a closed window.
        return controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("editBar"));
    }

    // Presses a button of the edit bar as the user does.
    void Press(const char* button) { QMetaObject::invokeMethod(EditBar(), button); }

    bool ButtonEnabled(const char* control) const
    {
        // Two lookups: the bar's property holds the button object, and that object's own "enabled"
        // property is the answer. The names come from TimeLineEditorBarNames.
        return qvariant_cast<QObject*>(EditBar()->property(control))->property("enabled").toBool();
    }
};

} // namespace

TEST_F(SaveShareTest, SaveWritesTheNextMinorVersionAndClearsNeedsSave)
{
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(2, 4));
    // Written after the show was opened, so this is the most recently written log although its
    // version is lower. The save must still count from 2.4 and not from 1.9.
    std::ofstream(LogFile(1, 9)) << "older";
    int completed = 0;
    // Connected before the button is pressed, so that a signal sent during the press is counted.
    QObject::connect(&controller, &MusicalMainController::SaveCompleted, [&] { ++completed; });

    Press("saveButton");

    EXPECT_TRUE(std::filesystem::exists(LogFile(2, 5)));
    EXPECT_TRUE(EndsWith(controller.GetPlayer()->GetChangelogFilename(), LogFile(2, 5).filename().string()));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "2.5");
    EXPECT_FALSE(Flags().NeedsSave());
    // A save stays on this machine: the edits still have to reach the service, so this flag
    // remains set and, as checked below, no request goes out.
    EXPECT_TRUE(Flags().NeedsUpload());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CurrentDialog().title, "Save Complete");
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(SaveShareTest, ASaveBeyondMinorVersion255IsRefusedAndTheButtonsStayUsable)
{
    ShowBuilder builder = TwoSongShow();
    // 255 is the last minor version; one more would be 0 if it were kept in 8 bits.
    MusicalMainController& controller = Open(builder.LogVersion(3, 255));
    int completed = 0;
    QObject::connect(&controller, &MusicalMainController::SaveCompleted, [&] { ++completed; });

    Press("saveButton");

    EXPECT_EQ(CurrentDialog().title, "Save Failed");
    // A minor version that wrapped around would have been written as 3.0.
    EXPECT_FALSE(std::filesystem::exists(LogFile(3, 0)));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "3.255");
    // Nothing was written, so the edits still count as unsaved and the player stays on 3.255.
    EXPECT_TRUE(Flags().NeedsSave());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kSaveControl));
    EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kShareControl));
}

TEST_F(SaveShareTest, ShareSavesAndUploadsTheMajorVersionAboveTheServers)
{
    ShowBuilder builder = TwoSongShow();
    // The highest major version stands in the middle of the list and above the local 0.3, so
    // neither the list's order nor the local version leads to the expected 3 + 1 = 4.
    answers_.logsBody = ServerLogsJson({{1, 0}, {3, 2}, {2, 7}});
    MusicalMainController& controller = Open(builder.LogVersion(0, 3));

    Press("shareButton");

    EXPECT_EQ(Uploads(), std::vector<std::string>{"4.0"});
    EXPECT_TRUE(std::filesystem::exists(LogFile(4, 0)));
    // The uploaded version is also the one in use on this machine afterwards, so the local number
    // jumps from 0.3 to 4.0.
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "4.0");
    EXPECT_FALSE(Flags().NeedsSave());
    // Unlike a plain save, a Share that succeeds clears both flags.
    EXPECT_FALSE(Flags().NeedsUpload());
    EXPECT_EQ(CurrentDialog(),
              (ShownDialog{"Share Complete", "Your edits are now available in Quenta and Orvelo."}));
}

TEST_F(SaveShareTest, ShareOverAnEmptyServerListUploadsVersionOne)
{
    ShowBuilder builder = TwoSongShow();
    // The list reply is left at the fixture's default. With no major version on the server the
    // count starts at 1, whatever the local 0.3 says.
    Open(builder.LogVersion(0, 3));

    Press("shareButton");

    EXPECT_EQ(Uploads(), std::vector<std::string>{"1.0"});
    EXPECT_TRUE(std::filesystem::exists(LogFile(1, 0)));
}

TEST_F(SaveShareTest, AShareWithoutTheServersListSavesNothingAndSaysWhy)
{
    // The ways in which a Share ends before its upload. The list decides the version to write, so
    // without a usable list, or without a number above it, neither a file nor an upload may
    // appear.
    struct Case {
        const char* name;
        int logsStatus;
        std::vector<std::pair<int, int>> serverLogs;
        bool noAddress;
        std::string title;
        // Only the beginning of the dialog's text, because the text without an address goes on
        // with the path of the settings file.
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
        // Null alone falls back to serverLogs. An empty string is a body of its own, which is how
        // the "empty list reply" case differs from a valid list without entries.
        answers_.logsBody = c.logsBody != nullptr ? c.logsBody : ServerLogsJson(c.serverLogs);
        ShowBuilder builder = TwoSongShow();
        // Each case starts from 0.3 with unsaved edits, so the flags checked below were set before
        // the Share and have to survive it.
        Open(builder.LogVersion(0, 3));
        if (c.noAddress)
            ForgetServiceAddress();
        // The major version a Share would have written: 1 where the case has no server logs, else
        // one above the first entry, so {1, 0} gives 2.
        const int major = c.serverLogs.empty() ? 1 : c.serverLogs.front().first + 1;

        Press("shareButton");

        EXPECT_EQ(CurrentDialog().title, c.title);
        // rfind from position 0 can only match at the very start, so this is a prefix test that
        // does not search the rest of the text.
        EXPECT_EQ(CurrentDialog().text.rfind(c.text, 0), 0u) << CurrentDialog();
        if (c.noAddress) {
            EXPECT_NE(CurrentDialog().text.find(SettingsFile().string()), std::string::npos);
            // Without an address the Share fails before it sends anything, so not even the list
            // request arrives.
            EXPECT_TRUE(service_.Requests().empty());
        }
        EXPECT_FALSE(std::filesystem::exists(LogFile(major, 0)));
        EXPECT_TRUE(Uploads().empty());
        EXPECT_TRUE(Flags().NeedsSave());
        EXPECT_TRUE(Flags().NeedsUpload());
        EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kSaveControl));
        EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kShareControl));
        // Ends this case's show before the next turn of the loop opens another one in the same
        // fixture.
        Close();
    }
}

TEST_F(SaveShareTest, AFailedUploadSavesTheEditsAsTheNextMinorVersionInsteadAndSaysSo)
{
    // A refused upload falls back from the server's count to the local one. The server's highest
    // major version 4 makes the Share try 5.0; when that fails, the local 3.2 leads to 3.3. From
    // 3.255 there is no next minor version, so the edits stay in the 5.0 file.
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

        EXPECT_EQ(Uploads(), std::vector<std::string>{"5.0"});
        const ShownDialog dialog = CurrentDialog();
        EXPECT_EQ(dialog.title, "Save and Share Failed");
        // The reason has to follow the opening sentence directly, while the outcome below may
        // stand anywhere, since more text can come before or after it.
        EXPECT_EQ(dialog.text.rfind("The edits failed to upload. " + c.reason, 0), 0u) << dialog;
        EXPECT_NE(dialog.text.find(c.outcome), std::string::npos) << dialog;
        // After the fallback to 3.3 no local 5.0 may remain, as it would look like a shared
        // version that the server does not have.
        EXPECT_EQ(std::filesystem::exists(LogFile(5, 0)), c.keptUnshared);
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), c.keptUnshared ? "5.0" : "3.3");
        if (!c.keptUnshared)
            EXPECT_TRUE(std::filesystem::exists(LogFile(3, 3)));
        // Edits written as 3.3 are saved. Edits kept in the unshared 5.0 file still count as
        // unsaved, so the flag stays set in that case.
        EXPECT_EQ(Flags().NeedsSave(), c.keptUnshared);
        EXPECT_TRUE(Flags().NeedsUpload());
        EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kShareControl));
        Close();
    }
}

TEST_F(SaveShareTest, AnUploadReadLongAfterItLeftIsShared)
{
    // A change log of about 3 MB, which the kernel's socket buffers take at once; the service reads
    // it at 32 KB every 25 ms, at least 2.3 s, several times the limit in all, and answers at once.
    const fake::ClientLimitsGuard limits({.silence = 3s, .inAll = 200ms, .allowancePer32KiB = 200ms});
    // 3 << 20 is 3 MiB, which becomes 786 markers with long names.
    ShowBuilder builder = WithMarkers(TwoSongShow(), 3 << 20);
    answers_.logsBody = ServerLogsJson({{1, 0}, {4, 1}});
    MusicalMainController& controller = Open(builder.LogVersion(3, 2));
    // The size of the opened log serves as the size of the upload when the slow reading is set up,
    // because the 5.0 file does not exist before the Share.
    const auto fileSize = std::filesystem::file_size(LogFile(3, 2));
    // 3 MiB in pieces of 32 KiB is 96 reads, and 96 times 25 ms is about 2.4 s.
    service_.SetSlowUpload(fileSize, 32 << 10, 25ms);

    // The press returns when the Share is over, so the time around it is the time of the whole
    // Share. The steady clock does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    Press("shareButton");
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(CurrentDialog(),
              (ShownDialog{"Share Complete", "Your edits are now available in Quenta and Orvelo."}));
    EXPECT_EQ(Uploads(), std::vector<std::string>{"5.0"});
    // Proves that the slow reading took effect: the Share outlasted the 200 ms limit tenfold and
    // still succeeded. The bound stays below the expected 2.4 s.
    EXPECT_GT(took, 2s);
    // Checks the premise of the test. The names alone come to 3144000 bytes, slightly under 3 MiB;
    // the rest of the log takes it over.
    EXPECT_GT(fileSize, 3u << 20);
    // What the service received is, byte for byte, the file kept on this machine.
    EXPECT_EQ(UploadedBody(), ReadFile(LogFile(5, 0)));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "5.0");
    EXPECT_FALSE(Flags().NeedsUpload());
}

// No reply after the whole change log had left: the service's list, asked once more, tells whether
// it was shared. The upload goes out once.
TEST_F(SaveShareTest, AnUploadTheServiceDidNotAnswerIsLookedUpInItsList)
{
    // Each case gives the list that the service returns after the upload and what the window
    // concludes from it. Only a list that holds 5.0 makes the Share complete; an unreadable or
    // refused list is treated like one without it, except for the words in the dialog.
    struct Case {
        const char* name;
        int localMinor;
        fake::Response listAfterUpload;
        ShownDialog dialog;
        // The version in use afterwards. 5.0 can mean a Share that was found in the list or, from
        // local 3.255, edits that could not move to a next minor version.
        std::string version;
    };
    const std::string unanswered =
        "The edits failed to upload. The web service did not answer, and its list ";
    const std::vector<Case> cases = {
        {"stored",
         2,
         fake::Response::Text(200, ServerLogsJson({{1, 0}, {4, 1}, {5, 0}})),
         {"Share Complete", "Your edits are now available in Quenta and Orvelo."},
         "5.0"},
        {"not stored",
         2,
         fake::Response::Text(200, ServerLogsJson({{1, 0}, {4, 1}})),
         {"Save and Share Failed", unanswered +
                                       "does not hold version 5.0; they may still arrive there. Your "
                                       "edits were saved on this machine as version 3.3."},
         "3.3"},
        {"list unreadable",
         2,
         fake::Response::Text(200, "<html><body>Maintenance</body></html>"),
         {"Save and Share Failed", unanswered +
                                       "could not be read; they may still arrive there. Your edits were "
                                       "saved on this machine as version 3.3."},
         "3.3"},
        {"list refused",
         2,
         fake::Response::Text(500, "{}"),
         {"Save and Share Failed", unanswered +
                                       "could not be read; they may still arrive there. Your edits were "
                                       "saved on this machine as version 3.3."},
         "3.3"},
        {"last minor version",
         255,
         fake::Response::Text(200, ServerLogsJson({{1, 0}, {4, 1}})),
         {"Save and Share Failed",
          unanswered +
              "does not hold version 5.0; they may still arrive there. Your edits stay on this machine "
              "as version 5.0, which the server's list does not hold: version 3.255 is the last minor "
              "version, so they cannot be saved as a minor version."},
         "5.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first list reply, from which the Share takes 4 + 1 = 5. The reply after the upload
        // is set separately below, so the two requests for the same path can differ.
        answers_.logsBody = ServerLogsJson({{1, 0}, {4, 1}});
        // Status 0 stands for an upload that gets no reply, in contrast to a refusal such as 500,
        // after which no second look at the list is described.
        answers_.uploadStatus = 0;
        answers_.logsAfterUpload = c.listAfterUpload;
        ShowBuilder builder = TwoSongShow();
        MusicalMainController& controller = Open(builder.LogVersion(3, c.localMinor));

        Press("shareButton");

        EXPECT_EQ(CurrentDialog(), c.dialog);
        EXPECT_EQ(Uploads(), std::vector<std::string>{"5.0"});
        // One request to choose the version and one to look for it after the upload. The single
        // entry in Uploads() shows that the lookup does not send the log again.
        EXPECT_EQ(RequestedVersions("/getavailablelogs", "", "").size(), 2u);
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), c.version);
        EXPECT_EQ(std::filesystem::exists(LogFile(5, 0)), c.version == "5.0");
        // The flag is cleared only when the list confirmed the upload; in doubt the edits still
        // count as not shared.
        EXPECT_EQ(Flags().NeedsUpload(), c.dialog.title != "Share Complete");
        Close();
    }
}

TEST_F(SaveShareTest, AnUploadTheServiceTakesAndNeverAnswersEndsWithinTheAllowance)
{
    // The limits in force until the end of the test. They are short so that waiting for a reply
    // that never comes ends soon.
    const fake::ClientLimitsGuard limits({.inAll = 300ms, .allowancePer32KiB = 500ms, .allowanceCap = 1min});
    // 64 KiB makes 16 markers, enough for the upload to be larger than a single 32 KiB step of the
    // allowance.
    ShowBuilder builder = WithMarkers(TwoSongShow(), 64 << 10);
    answers_.logsBody = ServerLogsJson({{1, 0}, {4, 1}});
    answers_.uploadUnanswered = true;
    MusicalMainController& controller = Open(builder.LogVersion(3, 2));

    const auto start = std::chrono::steady_clock::now();
    Press("shareButton");
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(CurrentDialog(),
              (ShownDialog{"Save and Share Failed",
                           "The edits failed to upload. The web service did not answer, and its "
                           "list does not hold version 5.0; they may still arrive there. Your "
                           "edits were saved on this machine as version 3.3."}));
    EXPECT_EQ(Uploads(), std::vector<std::string>{"5.0"});
    const std::size_t body = UploadedBody().size();
    // The names alone are 64000 bytes, above the 61440 checked here, so this fails if the markers
    // did not reach the upload.
    EXPECT_GT(body, 60u << 10);
    // Computed from the received body while the test's limits still apply, so the bounds follow
    // the same settings as the Share that was timed.
    const auto allowance = vesk::networking::UploadReplyAllowance(static_cast<std::int64_t>(body));
    EXPECT_GE(took, allowance);
    // The lower bound shows that the Share did not give up early. The extra 10 s leave room for
    // the list requests and a slow machine, and still catch a wait without end.
    EXPECT_LT(took, allowance + 10s);
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "3.3");
}

// While a Share waits for the service, the window's other requests, a save and a switch of change log
// are ignored, and a close of the window is put off until the Share is over.
TEST_F(SaveShareTest, WhileAShareWaitsTheWindowTakesNoOtherRequestAndClosesAfterIt)
{
    answers_.logsBody = ServerLogsJson({{1, 0}, {4, 1}});
    // Holds the upload's reply back until open is set, which gives the test a time span in which
    // the Share is certainly waiting.
    answers_.uploadGate = std::make_shared<fake::Gate>();
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(3, 2));
    int closings = 0;
    QObject::connect(&controller, &MusicalMainController::Closing, [&] { ++closings; });
    // -1 cannot be a count of closings, so the value tells a handler that never ran from one that
    // saw no closing.
    int closingsWhileWaiting = -1;
    QTimer poll;
    // The press of the Share button does not return before the Share is over, so the other
    // requests have to come from inside it. The timer fires because the window's events are
    // handled during the wait.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the upload has arrived, the Share may still be asking for the list; the next tick
        // looks again.
        if (Uploads().empty())
            return;
        // Stopped before anything else, so that events handled by the calls below cannot start
        // this block a second time.
        poll.stop();
        Press("saveButton");
        Press("shareButton");
        controller.GetLatestLogClicked_();
        QMetaObject::invokeMethod(controller.GetQmlObject(), "changelogManagerOpened");
        qobject_cast<QWindow*>(controller.GetQmlObject())->close();
        // Read before the gate opens: once the reply is let through, the postponed close may take
        // place and the two situations could no longer be told apart.
        closingsWhileWaiting = closings;
        // Lets the Share finish. Without this line the upload would stay unanswered and the test
        // would end in the failure path.
        answers_.uploadGate->open = true;
    });
    poll.start(5);

    Press("shareButton");

    // The timer is stopped only inside the handler after an upload was seen, so an inactive timer
    // proves that the requests were really tried during the wait.
    EXPECT_FALSE(poll.isActive()) << "the window's events went on while the Share waited";
    EXPECT_EQ(closingsWhileWaiting, 0);
    // The close asked for during the wait was kept and carried out once, not dropped.
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(CurrentDialog().title, "Share Complete");
    EXPECT_EQ(Uploads(), std::vector<std::string>{"5.0"});
    // Only the first Share asked for the list. A second Share or an opened change-log manager
    // would have added a request.
    EXPECT_EQ(RequestedVersions("/getavailablelogs", "", "").size(), 1u);
    EXPECT_TRUE(RequestedVersions("/getlatestlog", "", "").empty());
    // 3.3 is what the save would have written, counted from the local 3.2.
    EXPECT_FALSE(std::filesystem::exists(LogFile(3, 3)));
    EXPECT_EQ(window_driver::FindWindow(QStringLiteral("Event Log Manager")), nullptr);
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "5.0");
}

// An edit made while the upload waits is not in the shared file: after the Share it still needs a
// save, so a close asks about it and a save keeps it.
TEST_F(SaveShareTest, AnEditMadeWhileAShareWaitsStillNeedsASaveAfterIt)
{
    answers_.logsBody = ServerLogsJson({{1, 0}, {4, 1}});
    answers_.uploadGate = std::make_shared<fake::Gate>();
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(3, 2));
    QTimer poll;
    // Waits for the upload to be recorded before making the edit, so the marker comes too late for
    // the body already sent.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (Uploads().empty())
            return;
        poll.stop();
        controller.GetEditController()->onVeskMakeEvent(CL::Marker(0, "Late", "late"));
        answers_.uploadGate->open = true;
    });
    poll.start(5);

    Press("shareButton");

    EXPECT_EQ(CurrentDialog().title, "Share Complete");
    // Confirms that the edit missed the upload; otherwise the flags checked next would be wrong to
    // stay set.
    EXPECT_EQ(UploadedBody().find("Late"), std::string::npos);
    // The finished Share may clear the flags only for what it sent, not for the later marker.
    EXPECT_TRUE(Flags().NeedsSave());
    EXPECT_TRUE(Flags().NeedsUpload());
    EXPECT_TRUE(ButtonEnabled(TimeLineEditorBarNames::kSaveControl));

    Press("saveButton");

    // The save counts on from the shared 5.0 and not from the 3.2 that was opened.
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "5.1");
    EXPECT_NE(ReadFile(LogFile(5, 1)).find("Late"), std::string::npos);
    EXPECT_FALSE(Flags().NeedsSave());
}

TEST_F(SaveShareTest, TheLatestLogIsFetchedAndTakenIntoUse)
{
    // Two builders of the same show play the two sides: this one is the local log 1.2, the other
    // supplies the file that the service offers as 4.0.
    ShowBuilder builder = TwoSongShow();
    builder.LogVersion(1, 2);
    ShowBuilder server = TwoSongShow();
    answers_.fileBody = server.LogVersion(4, 0).LogDataJson();
    answers_.linkFileName = server.LogDataFileName();
    MusicalMainController& controller = Open(builder);

    controller.GetLatestLogClicked_();

    EXPECT_EQ(CurrentDialog(), (ShownDialog{"Download successful", "Log version 4.0 has been downloaded."}));
    // The download is stored unchanged under the name of its version, and only then does the
    // player's version matter.
    EXPECT_EQ(ReadFile(LogFile(4, 0)), answers_.fileBody);
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "4.0");
    // The downloaded log replaces the edits in use, so nothing is left to save.
    EXPECT_FALSE(Flags().NeedsSave());
}

TEST_F(SaveShareTest, AFailedLatestLogRequestSaysWhatTheServiceSaidAndAsksNothingFurther)
{
    // A download asks for the latest version first, then for the link to it, then for the file.
    // These cases break one of the first two steps or remove the address, and check that the step
    // after the failure is not tried.
    struct Case {
        const char* name;
        int latestStatus;
        // A version is a JSON object with major and minor. The 500 and 404 bodies carry a message
        // instead, which is quoted to the user only if it is text.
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
        // The text without an address ends in a path known only at run time, so its start and its
        // end are checked; the other texts are compared whole.
        if (c.noAddress)
            EXPECT_TRUE(EndsWith(dialog.text, SettingsFile().string() + ".")) << dialog;
        else
            EXPECT_EQ(dialog.text, prefix + c.text);
        // The link is asked for only after a readable latest version, which is true of the "link
        // refused" case alone.
        EXPECT_EQ(RequestedVersions("/getchangeloglinkbyversion", "major_version", "minor_version").size(),
                  c.linkAsked ? 1u : 0u);
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.2");
        EXPECT_TRUE(Flags().NeedsSave());
        Close();
    }
}

TEST_F(SaveShareTest, AFailedLatestLogFetchTakesNothingIntoUse)
{
    // Here version and link succeed, and the fault lies in the file or in the name the link gives
    // it. Names with a path, another ending or no name have to be turned down even though the log
    // itself is valid.
    struct Case {
        const char* name;
        std::string fileName;
        int fileStatus;
        std::string body;
    };
    ShowBuilder server = TwoSongShow();
    const std::string log = server.LogVersion(4, 0).LogDataJson();
    // The proper name, which the first two cases use unchanged, so that only the body or the
    // status makes them fail.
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
        // Looks in the folder that holds the show as well, because one of the names begins with
        // "../" and could lead to another place.
        EXPECT_FALSE(std::filesystem::exists(ShowPath().parent_path() / name));
        EXPECT_TRUE(Flags().NeedsSave());
        Close();
    }
}
