// The change-log manager window over a fixture show, against the fake web service: both lists in
// version order, the server list of a refused listing, a local or a server version taken into
// use through the window, a refused server file, and the tidy-up that keeps one file per version.
// Every QML warning fails the test.

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "changelog_manager/changelog_list_model.h"
#include "changelog_manager/changelog_manager_controller.h"
#include "changelog_manager/changelog_manager_window_names.h"
#include "changelog_versions/web_service_access.h"
#include "controller/edit_controller.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "output_paths/output_paths_model.h"
#include "platform_testing/temp_folder.h"
#include "web_service_show_fixture.h"
#include "window_driver.h"

using save_share_test::CurrentDialog;
using save_share_test::EndsWith;
using save_share_test::ReadFile;
using save_share_test::ServerLogsJson;
using vesk::fixtures::ShowBuilder;
using vesk::qt::ChangelogListModel;
using vesk::qt::ChangelogManagerController;
using vesk::qt::MusicalMainController;
using vesk::shell_test::TwoSongShow;

namespace ChangelogManagerWindowNames = vesk::qt::ChangelogManagerWindowNames;

namespace {

// FindWindow recognises the manager by this title, both to get the open window and, through a null
// result, to prove that it has closed.
const QString managerTitle = QStringLiteral("Event Log Manager");

// Keeps the rows in the model's own order and keeps repeats, so one comparison checks sorting and
// duplicates together.
std::vector<std::string> Versions(const ChangelogListModel& model)
{
    std::vector<std::string> versions;
    for (int row = 0; row < model.rowCount(); ++row)
        versions.push_back(model.GetVersionString(row).toStdString());
    return versions;
}

// Gives the first row with exactly that version text, or -1 when the list has none. The tests hand
// the result on to loadSelectedLocal as it is.
int RowOf(const ChangelogListModel& model, const std::string& version)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.GetVersionString(row).toStdString() == version)
            return row;
    return -1;
}

// Leaves out everything in the folder that doesn't end in ".logdata", so other files there can't
// upset a comparison.
std::vector<std::string> FileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (EndsWith(entry.path().filename().string(), ".logdata"))
            names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so without the sort a comparison with a fixed list
    // could fail by chance.
    std::sort(names.begin(), names.end());
    return names;
}

// Adds the manager window to the web service show. The tests fill answers_ and write extra logs
// before OpenManager, because the lists are checked as soon as the window is found.
class ChangelogManagerTest : public save_share_test::WebServiceShowTest {
protected:
    // Writes a change log of that version under the file name into the show folder.
    void WriteLog(const std::string& fileName, int major, int minor)
    {
        ShowBuilder log = TwoSongShow();
        // The unnamed stream closes at the end of this statement, so the log is completely on disk
        // when the next step reads the folder.
        std::ofstream(ShowPath() / fileName) << log.LogVersion(major, minor).LogDataJson();
    }

    // Opens the manager as the menu's "View Past Logs..." does; null when no window shows.
    QQuickWindow* OpenManager()
    {
        // The result of the call isn't looked at: if it fails, no window is found and the caller's
        // check against null reports it.
        QMetaObject::invokeMethod(controller_->GetQmlObject(), "changelogManagerOpened");
        return window_driver::FindWindow(managerTitle);
    }

    // The property must be one of the two model names the window offers. For another name the cast
    // gives null, and that is dereferenced here.
    static ChangelogListModel& Model(QQuickWindow* manager, const char* property)
    {
        return *qvariant_cast<ChangelogListModel*>(manager->property(property));
    }

    // Searches the window's whole object tree by object name and gives null when nothing matches.
    // Callers read "index" from the result, which is -1 while no row is chosen.
    static QObject* List(QQuickWindow* manager, const char* side)
    {
        return manager->findChild<QObject*>(QString::fromLatin1(side));
    }
};

} // namespace

// Both sources hold a repeated version and are out of order, so each list has to sort and drop
// repeats by itself.
TEST_F(ChangelogManagerTest, BothListsShowEachVersionOnceInVersionOrder)
{
    ShowBuilder builder = TwoSongShow();
    Open(builder.LogVersion(1, 0));
    WriteLog("Show-1.10.logdata", 1, 10);
    WriteLog("Show-1.9.logdata", 1, 9);
    WriteLog("Copy-1.9.logdata", 1, 9);
    WriteLog("Show-0.3.logdata", 0, 3);
    answers_.logsBody = ServerLogsJson({{3, 0}, {10, 0}, {1, 0}, {2, 0}, {3, 0}});

    QQuickWindow* manager = OpenManager();

    ASSERT_NE(manager, nullptr);
    // Versions compare as numbers: as text, "1.10" would come before "1.9". The two files of
    // version 1.9 share one row.
    EXPECT_EQ(Versions(Model(manager, ChangelogManagerWindowNames::kLocalModel)),
              (std::vector<std::string>{"0.3", "1.0", "1.9", "1.10"}));
    // Five entries become four rows because 3.0 is sent twice. As text, "10.0" would come before
    // "2.0".
    EXPECT_EQ(Versions(Model(manager, ChangelogManagerWindowNames::kServerModel)),
              (std::vector<std::string>{"1.0", "2.0", "3.0", "10.0"}));
    EXPECT_FALSE(Model(manager, ChangelogManagerWindowNames::kServerModel).GetModifiedString(0).isEmpty());
    // The rows run from 0 to 3, so row 4 is one past the end and has to give an empty string.
    EXPECT_EQ(Model(manager, ChangelogManagerWindowNames::kServerModel).GetVersionString(4), QString());
    EXPECT_EQ(manager->property(ChangelogManagerWindowNames::kServerListFailure).toString(), QString());
    // Nothing is chosen until the director picks a row.
    EXPECT_EQ(List(manager, "localList")->property("index").toInt(), -1);
    EXPECT_EQ(List(manager, "serverList")->property("index").toInt(), -1);
    // With both lists at -1 there is nothing to load, so the button has to be disabled.
    EXPECT_FALSE(
        manager->findChild<QObject*>(QStringLiteral("loadSelectedButton"))->property("enabled").toBool());
}

// The reason for a failed listing goes into a property of the window, without a dialog, and the
// local list works regardless. Each case opens and closes its own show.
TEST_F(ChangelogManagerTest, AServerListingThatFailsSaysWhyInPlaceOfTheList)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool noAddress;
        std::string text;
    };
    const std::string failed = "The server's change logs could not be listed. ";
    // The service's "message" is quoted when it is text, as in the 401 case. The number in the 400
    // case and the HTML page in the 500 case leave just the status. Status 200 with HTML counts as
    // an unreadable reply.
    const std::vector<Case> cases = {
        {"unauthorized", 401, R"({"message": "Unknown licence"})", false,
         failed + R"(The web service answered with HTTP status 401: "Unknown licence".)"},
        {"bad request", 400, R"({"message": 400})", false,
         failed + "The web service answered with HTTP status 400."},
        {"server error page", 500, "<html>Internal Server Error</html>", false,
         failed + "The web service answered with HTTP status 500."},
        {"unreadable list", 200, "<html>Welcome</html>", false,
         failed + "The web service's reply could not be read."},
        {"no service address", 200, ServerLogsJson({{2, 0}}), true,
         "No web service is configured. Set its address, \"webServiceUrl\", in the show settings file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.logsStatus = c.status;
        answers_.logsBody = c.body;
        ShowBuilder builder = TwoSongShow();
        Open(builder.LogVersion(1, 0));
        // The address is dropped after the show is open and before the manager asks for the list.
        // This case has a good 200 answer ready, so the missing address alone causes the failure.
        if (c.noAddress)
            ForgetServiceAddress();

        QQuickWindow* manager = OpenManager();

        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(Model(manager, ChangelogManagerWindowNames::kServerModel).rowCount(), 0);
        EXPECT_EQ(Versions(Model(manager, ChangelogManagerWindowNames::kLocalModel)),
                  std::vector<std::string>{"1.0"});
        const std::string shown =
            manager->property(ChangelogManagerWindowNames::kServerListFailure).toString().toStdString();
        // The settings file's path is known only at run time, so it and the final full stop are
        // added to the case's text here.
        if (c.noAddress)
            EXPECT_EQ(shown, c.text + SettingsFile().string() + ".");
        else
            EXPECT_EQ(shown, c.text);
        // An empty title means that no dialog is shown.
        EXPECT_EQ(CurrentDialog().title, "");
        Close();
    }
}

// Loads two local rows through one open window: first one whose file is gone, then a good one.
TEST_F(ChangelogManagerTest, ALocalRowTakesItsOwnVersionIntoUse)
{
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(1, 0));
    // By name, "A-11.2" comes before "B-1.2" and also ends with "1.2.logdata".
    WriteLog("A-11.2.logdata", 11, 2);
    WriteLog("B-1.2.logdata", 1, 2);
    WriteLog("C-21.2.logdata", 21, 2);
    // The spy counts from here on, so signals sent while the show was opening are left out.
    QSignalSpy attaccaUpdates(&controller, &MusicalMainController::SignalAttaccaUpdate);
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    ChangelogListModel& local = Model(manager, ChangelogManagerWindowNames::kLocalModel);

    // A version whose file went away meanwhile changes nothing.
    std::filesystem::remove(ShowPath() / "C-21.2.logdata");
    QMetaObject::invokeMethod(manager, "loadSelectedLocal", Q_ARG(int, RowOf(local, "21.2")));
    // After the failed choice the player stays on 1.0 and the window stays open for another pick.
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.0");
    EXPECT_EQ(window_driver::FindWindow(managerTitle), manager);

    QMetaObject::invokeMethod(manager, "loadSelectedLocal", Q_ARG(int, RowOf(local, "1.2")));

    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.2");
    EXPECT_TRUE(EndsWith(controller.GetPlayer()->GetChangelogFilename(), "B-1.2.logdata"));
    // Switching versions is not an edit, so the show must not ask to be saved.
    EXPECT_FALSE(Flags().NeedsSave());
    // The spy was watching during both loads, so a count of one also shows that the failed choice
    // sent no signal.
    EXPECT_EQ(attaccaUpdates.count(), 1);
    EXPECT_EQ(window_driver::FindWindow(managerTitle), nullptr);
    EXPECT_EQ(CurrentDialog().title, "");
}

// Versions 1.0 and 1.2 each carry one output path with a different id and name, so the name shown
// tells which version the window reads.
TEST_F(ChangelogManagerTest, TheOutputPathsWindowShowsThePathsOfTheVersionTakenIntoUse)
{
    ShowBuilder builder = TwoSongShow();
    builder.OutputPath(
        {.id = "11111111-1111-4111-8111-111111111111", .name = "Pit", .deviceId = "", .deviceName = ""});
    MusicalMainController& controller = Open(builder.LogVersion(1, 0));
    // A second builder keeps "Pit" out of log 1.2, which makes "Stage" the single path expected
    // after the switch.
    ShowBuilder other = TwoSongShow();
    other.OutputPath(
        {.id = "22222222-2222-4222-8222-222222222222", .name = "Stage", .deviceId = "", .deviceName = ""});
    std::ofstream(ShowPath() / "B-1.2.logdata") << other.LogVersion(1, 2).LogDataJson();
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    QMetaObject::invokeMethod(
        manager, "loadSelectedLocal",
        Q_ARG(int, RowOf(Model(manager, ChangelogManagerWindowNames::kLocalModel), "1.2")));
    ASSERT_EQ(controller.GetPlayer()->GetLogVersion(), "1.2");

    // A stale row edited there would put a path of the old version back into the new one.
    QQuickWindow* paths =
        window_driver::OpenFromMenu(controller.GetQmlObject(), "outputPaths", QStringLiteral("Output Paths"));
    ASSERT_NE(paths, nullptr);
    // Going through QObject lets qobject_cast check the real type, so a wrong model ends as null
    // in the next check instead of as a bad pointer.
    auto* model =
        qobject_cast<vesk::qt::OutputPathsModel*>(qvariant_cast<QObject*>(paths->property("model")));
    ASSERT_NE(model, nullptr);
    // A path left over from 1.0 would make a second row. Stopping here also keeps PathName(0) from
    // being asked of an empty model.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->PathName(0), "Stage");
}

// Follows the whole path with real clicks: choose a row, fetch the file, save it, take it into
// use, remove the older file of the same version and close the window.
TEST_F(ChangelogManagerTest, AServerRowChosenAfterALocalRowIsFetchedAndReplacesOlderFilesOfItsVersion)
{
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(1, 0));
    WriteLog("Old-3.0.logdata", 3, 0);
    // Both files of version 3.0 are written within moments of each other, so this one is dated an
    // hour back to make it clearly the older.
    std::filesystem::last_write_time(ShowPath() / "Old-3.0.logdata",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ShowBuilder server = TwoSongShow();
    answers_.logsBody = ServerLogsJson({{3, 0}, {2, 0}});
    answers_.fileBody = server.LogVersion(3, 0).LogDataJson();
    // Asked for after LogVersion has set 3.0 on this builder, so that the name and the body belong
    // to the same version.
    answers_.linkFileName = server.LogDataFileName();
    QSignalSpy attaccaUpdates(&controller, &MusicalMainController::SignalAttaccaUpdate);
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    QObject* localList = List(manager, "localList");
    QObject* serverList = List(manager, "serverList");

    ASSERT_TRUE(window_driver::Click(manager, "localLogRow0"));
    EXPECT_EQ(localList->property("index").toInt(), 0);
    // The service sends 3.0 before 2.0, but the list is sorted: row 0 is 2.0 and row 1 is 3.0, the
    // version requested below.
    ASSERT_TRUE(window_driver::Click(manager, "serverLogRow1"));
    // Choosing in one list clears the other, so the button has a single row to load.
    EXPECT_EQ(localList->property("index").toInt(), -1);
    EXPECT_EQ(serverList->property("index").toInt(), 1);
    ASSERT_TRUE(window_driver::Click(manager, "loadSelectedButton"));

    EXPECT_EQ(RequestedVersions("/getchangeloglinkbyversion", "major_version", "minor_version"),
              std::vector<std::string>{"3.0"});
    // The file is saved under its version's name with exactly the bytes that the service sent.
    EXPECT_EQ(ReadFile(LogFile(3, 0)), answers_.fileBody);
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "3.0");
    EXPECT_FALSE(Flags().NeedsSave());
    EXPECT_EQ(attaccaUpdates.count(), 1);
    // "Old-3.0.logdata" is gone because the fetched file has the same version. The 1.0 log stays,
    // although it is no longer in use.
    EXPECT_EQ(FileNames(ShowPath()),
              (std::vector<std::string>{builder.LogDataFileName(), LogFile(3, 0).filename().string()}));
    // The window may still be there just after the click, so qWaitFor keeps the event loop running
    // until it has gone or the time is up.
    EXPECT_TRUE(QTest::qWaitFor([] { return window_driver::FindWindow(managerTitle) == nullptr; }));
}

// Each case spoils one part of an otherwise good answer: the link's status, the file name or the
// body. The outcome has to be the same: a dialog, the old version still in use and no new log.
TEST_F(ChangelogManagerTest, AServerVersionThatCannotBeFetchedTakesNothingIntoUse)
{
    struct Case {
        const char* name;
        int linkStatus;
        std::string fileName;
        std::string body;
        std::string dialogTitle;
    };
    ShowBuilder server = TwoSongShow();
    const std::string log = server.LogVersion(2, 0).LogDataJson();
    const std::string name = server.LogDataFileName();
    const std::vector<Case> cases = {
        {"no link", 404, name, log, "Error Selecting Change Log"},
        {"leaves the folder", 200, "../" + name, log, "Error Selecting Change Log"},
        {"not a change-log name", 200, "evil.sh", log, "Error Selecting Change Log"},
        {"empty body", 200, name, "", "Error Selecting Change Log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.logsBody = ServerLogsJson({{2, 0}});
        answers_.linkStatus = c.linkStatus;
        answers_.linkFileName = c.fileName;
        answers_.fileBody = c.body;
        ShowBuilder builder = TwoSongShow();
        MusicalMainController& controller = Open(builder.LogVersion(1, 0));
        QQuickWindow* manager = OpenManager();
        ASSERT_NE(manager, nullptr);

        QMetaObject::invokeMethod(manager, "loadSelectedServer", Q_ARG(int, 0));

        EXPECT_EQ(CurrentDialog().title, c.dialogTitle);
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.0");
        // The show's own 1.0 log is the one log left, so a refused fetch leaves no empty or
        // partial log behind.
        EXPECT_EQ(FileNames(ShowPath()), std::vector<std::string>{builder.LogDataFileName()});
        // This is where "../" plus the name would have put the file, one level above the show
        // folder.
        EXPECT_FALSE(std::filesystem::exists(ShowPath().parent_path() / name));
        // The window stays open after a refusal, so another version can be chosen.
        EXPECT_EQ(window_driver::FindWindow(managerTitle), manager);
        Close();
    }
}

// Closes the window in the middle of a fetch. The gate and the timer fix the order: request,
// close, then reply.
TEST_F(ChangelogManagerTest, ClosingTheWindowWhileAServerVersionIsFetchedTakesNothingIntoUse)
{
    ShowBuilder server = TwoSongShow();
    answers_.logsBody = ServerLogsJson({{2, 0}});
    answers_.fileBody = server.LogVersion(2, 0).LogDataJson();
    answers_.linkFileName = server.LogDataFileName();
    // The service holds the file back until the gate opens, so the fetch can't finish before the
    // window is closed.
    answers_.fileGate = std::make_shared<fake::Gate>();
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(1, 0));
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    // Once the file is asked for, the director closes the window, then the file arrives.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // No request for the file has arrived yet, so this tick does nothing and the next one
        // looks again 5 ms later.
        if (RequestedVersions("/files/log", "", "").empty())
            return;
        // Stopping first means that no later tick can touch the window after close(). The gate
        // opens last, since otherwise the file could arrive while the window is still open.
        poll.stop();
        manager->close();
        answers_.fileGate->open = true;
    });
    poll.start(5);

    // The timer can fire during this call because the fetch keeps handling events while it waits.
    QMetaObject::invokeMethod(manager, "loadSelectedServer", Q_ARG(int, 0));
    // Objects given to deleteLater go away when their delete event is delivered. The test is not
    // inside an event loop here, so it delivers those events itself before looking for the
    // controller.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A stopped timer proves that the file was requested and the window closed during the call.
    // Without this, the checks below would also pass if nothing had been fetched.
    EXPECT_FALSE(poll.isActive());
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.0");
    EXPECT_EQ(CurrentDialog().title, "");
    EXPECT_EQ(controller.findChild<ChangelogManagerController*>(), nullptr);
    EXPECT_EQ(window_driver::FindWindow(managerTitle), nullptr);
    // The abandoned fetch must not stop the manager from being opened again.
    EXPECT_NE(OpenManager(), nullptr);
}

// Calls the controller directly, without a window, on a folder whose write times are set by hand.
TEST_F(ChangelogManagerTest, TheTidyUpKeepsTheLastWrittenFileOfEachVersion)
{
    vesk::fixtures::TempFolder folder;
    const std::filesystem::path showFolder = folder.Path();
    // Every write time is an offset in seconds from this one moment, which makes exact ties
    // possible, as for the two files of 2.0.
    const auto tenOClock = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    struct File {
        std::string name;
        std::chrono::seconds writtenAfterTen;
        bool kept;
    };
    const std::vector<File> files = {
        {"A-1.0.logdata", std::chrono::seconds(0), false},
        {"B-1.0.logdata", std::chrono::seconds(5), true},
        // Equal times: the first by name stays.
        {"C-2.0.logdata", std::chrono::seconds(3), true},
        {"D-2.0.logdata", std::chrono::seconds(3), false},
        // Names without a "-" carry no version and stay.
        {"NoVersion.logdata", std::chrono::seconds(0), true},
        {"Other.logdata", std::chrono::seconds(9), true},
        // The file taken into use stays even when an older one says otherwise.
        {"E-3.0.logdata", std::chrono::seconds(1), true},
        {"F-3.0.logdata", std::chrono::seconds(7), false},
    };
    for (const File& file : files) {
        std::ofstream(showFolder / file.name) << "log";
        // Writing sets the time to now, so the wanted time has to be set after the stream has
        // closed.
        std::filesystem::last_write_time(showFolder / file.name, tenOClock + file.writtenAfterTen);
    }
    ChangelogManagerController manager(
        engine_.Get(), showFolder, vesk::qt::WebServiceAccess(folder.Path(), vesk::core::PRODUCT_TYPE_NONE),
        nullptr);

    // Names the file in use, which decides version 3.0: E stays although F was written six seconds
    // later. For 1.0 the time decides, and B at 5 seconds beats A at 0.
    manager.RemoveSupersededLocalLogs("E-3.0.logdata");

    for (const File& file : files)
        EXPECT_EQ(std::filesystem::exists(showFolder / file.name), file.kept) << file.name;
}
