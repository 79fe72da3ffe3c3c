// The launcher over the real main window: what opens at start for each outcome of the show
// settings and the file check, and what start-up clears from the show folder. Every QML warning
// fails the test.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "download/show_downloader_controller.h"
#include "launcher_fixture.h"
#include "main_window/musical_main_controller.h"
#include "networking_http/web_service_settings.h"
#include "platform_testing/held_temporary_file.h"

namespace {

using vesk::fixtures::ShowBuilder;
using vesk::shell_test::ExitStatusAfter;
using vesk::shell_test::LauncherTest;
using vesk::shell_test::ShownDialog;
using vesk::shell_test::ShownDialogs;
namespace fs = std::filesystem;

TEST_F(LauncherTest, OpensTheMainWindowWhenTheFolderIsUpToDate)
{
    // The constructor's handler lists no files, so the folder counts as up to date without a
    // download.
    WriteShow();
    WriteSettings();
    std::string errors;
    Launch(&errors);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(MainWindow()->isVisible());
    EXPECT_EQ(MainWindow()->title().toStdString(), "Quenta - Test Show - Lantern Players");
    EXPECT_EQ(errors.find("Getting file list failed"), std::string::npos) << errors;
    // The file list is the one request; a second would mean that something was fetched.
    EXPECT_EQ(service_.Requests().size(), 1u);
    EXPECT_TRUE(ShownDialogs().empty());
}

TEST_F(LauncherTest, AFailedCheckWritesWhyAndStillOpensTheMainWindow)
{
    WriteShow();
    WriteSettings();
    // Replaces the default handler, so the request for the file list itself is refused.
    service_.SetHandler([](const fake::Request&) { return fake::Response::Text(401, "Access denied"); });
    std::string errors;
    Launch(&errors);
    EXPECT_NE(MainWindow(), nullptr);
    EXPECT_NE(errors.find("Getting file list failed: The web service answered with HTTP status 401.\n"),
              std::string::npos)
        << errors;
}

TEST_F(LauncherTest, MissingFilesAreDownloadedIntoTheConfiguredFolderAndTheNextStartFetchesNothing)
{
    WriteShow(vesk::shell_test::TwoSongShow(), "Our Show");
    WriteSettings("Our Show");
    ServeOneMissingSong();
    Launch();
    // Launch returns as soon as the download window exists, so the main window must still be
    // absent here.
    EXPECT_EQ(launcher_->GetMainWindow(), nullptr);
    ASSERT_NE(launcher_->GetDownloadWindow(), nullptr);

    ASSERT_TRUE(QTest::qWaitFor([this] { return launcher_->GetMainWindow() != nullptr; }, 20000));
    EXPECT_EQ(launcher_->GetDownloadWindow(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(dataFolder_ / "Our Show" / "data" / "new.mid"));
    // Civic and Tides are the names the service gives for the show. The download goes to the
    // folder named in the settings, not to one built from those names.
    EXPECT_FALSE(std::filesystem::exists(dataFolder_ / "Civic-Tides"));
    const auto shown = ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Files Were Updated");

    // A late download completion never replaces the open show.
    vesk::qt::MusicalMainController* first = launcher_->GetMainWindow();
    launcher_->LaunchOvMainController();
    EXPECT_EQ(launcher_->GetMainWindow(), first);

    // Restart also clears the request count, so the single request expected below belongs to the
    // second run. The service still lists new.mid, but the folder now has it.
    Restart();
    Launch();
    EXPECT_NE(launcher_->GetMainWindow(), nullptr);
    EXPECT_EQ(service_.Requests().size(), 1u) << "the file list only";
    EXPECT_TRUE(ShownDialogs().empty());
}

// Each case stops the download in its own way, then expects the main window and one message with
// the count of files not fetched. The cases share one show folder, so each one ends by undoing
// what it left.
TEST_F(LauncherTest, ADownloadThatStopsShortSaysHowManyFilesWereNotFetched)
{
    struct Case {
        const char* name;
        std::vector<ServedFile> files;
        bool held; // the transfers wait until the case has acted
        std::function<void(vesk::qt::ShowDownloaderController&)> act;
        const char* text;
    };
    // Emits the button's clicked signal by name instead of sending mouse events, so neither the
    // button's position nor the focus matters.
    const auto click = [](const char* name) {
        return [name](vesk::qt::ShowDownloaderController& window) {
            QMetaObject::invokeMethod(window.GetQmlObject()->findChild<QObject*>(name), "clicked");
        };
    };
    const auto acknowledgeError = [](vesk::qt::ShowDownloaderController& window) {
        QObject* dialog = window.GetQmlObject()->findChild<QObject*>("downloadErrorDialog");
        // The dialog opens only after the failed transfers have come back, so the wait comes
        // before the answer. A failed assertion here leaves just this lambda; the wait for the
        // main window in the test then decides.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 20000));
        QMetaObject::invokeMethod(dialog, "accepted");
    };
    // The first two cases hold the gate, so no transfer can finish and both files count as not
    // fetched. In the third, a.mid is served with status 200 while b.mid and c.mid get 500, which
    // gives 2 of 3.
    const std::vector<Case> cases = {
        {"cancelled",
         {{"SONG", "a.mid"}, {"SONG", "b.mid"}},
         true,
         click("cancelButton"),
         "(2 of 2 not fetched)"},
        {"the window closed",
         {{"SONG", "a.mid"}, {"SONG", "b.mid"}},
         true,
         [](vesk::qt::ShowDownloaderController& window) {
             qobject_cast<QWindow*>(window.GetQmlObject())->close();
         },
         "(2 of 2 not fetched)"},
        {"two of three files failing",
         {{"SONG", "a.mid"}, {"SONG", "b.mid", "abc", 500}, {"SONG", "c.mid", "abc", 500}},
         false,
         acknowledgeError,
         "(2 of 3 not fetched)"},
    };
    WriteShow();
    WriteSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case has no gate, because its transfers must run to their end for the error
        // dialog to appear.
        auto gate = c.held ? std::make_shared<fake::Gate>() : nullptr;
        Serve(c.files, gate);
        Launch();
        ASSERT_NE(launcher_->GetDownloadWindow(), nullptr);
        // Waits until a transfer has reached the service, so that cancelling or closing interrupts
        // a download under way rather than one that has not begun.
        if (c.held)
            ASSERT_TRUE(QTest::qWaitFor([this] { return FileRequested(); }, 10000));
        // Launch has ended its own capture by now; this one takes what the interrupted download
        // prints. It is closed again before the assertion on the result, so a failure cannot leave
        // it open.
        testing::internal::CaptureStderr();
        c.act(*launcher_->GetDownloadWindow());
        const bool opened = QTest::qWaitFor([this] { return launcher_->GetMainWindow() != nullptr; }, 20000);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened);
        const auto shown = ShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, "Files Not All Updated");
        EXPECT_EQ(shown[0].second, std::string("The show files were not all updated ") + c.text +
                                       "; the show opens from the files it has.");
        // b.mid is unfetched in every case: held back in the first two, answered with 500 in the
        // third.
        EXPECT_FALSE(std::filesystem::exists(dataFolder_ / "Show" / "data" / "b.mid"));
        // Releases the transfers that still wait at the service before the next case installs its
        // own handler.
        if (gate)
            gate->open = true;
        Restart();
        // Makes the songs missing again, so the next case has something to download.
        std::filesystem::remove_all(dataFolder_ / "Show" / "data");
    }
}

TEST_F(LauncherTest, HostileNamesFromTheServiceWriteNothingOutsideTheConfiguredFolder)
{
    WriteShow(vesk::shell_test::TwoSongShow(), "Our Show");
    WriteSettings("Our Show");
    // The log's name climbs four folders up, and the customer and show names climb as well. The
    // show data comes with an empty name and new.mid is harmless, so the test also shows that one
    // refused file does not stop the others.
    Serve({{"SHOWDATA", "", vesk::shell_test::TwoSongShow().ShowDataJson()},
           {"SONG", "new.mid"},
           {"LOG", "../../../../escape.logdata"}},
          nullptr, "../../Civic", "../../../Tides");
    // Taken after the show and settings are written and before the launch, so the difference later
    // is what the program added. The list is sorted, as the binary search below needs.
    const std::vector<std::string> before = FilesInDataHome();
    Launch();
    ASSERT_NE(launcher_->GetDownloadWindow(), nullptr);
    testing::internal::CaptureStderr();
    // The refused file brings up the same error dialog as a failed transfer, and accepting it lets
    // the start go on to the main window.
    QObject* dialog =
        launcher_->GetDownloadWindow()->GetQmlObject()->findChild<QObject*>("downloadErrorDialog");
    const bool refused = QTest::qWaitFor([dialog] { return dialog->property("visible").toBool(); }, 20000);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(refused);
    QMetaObject::invokeMethod(dialog, "accepted");
    ASSERT_TRUE(QTest::qWaitFor([this] { return launcher_->GetMainWindow() != nullptr; }, 20000));

    std::vector<std::string> added;
    for (const std::string& file : FilesInDataHome())
        if (!std::binary_search(before.begin(), before.end(), file))
            added.push_back(file);
    // Three files are listed and the message counts one as not fetched, which leaves two new
    // files.
    ASSERT_EQ(added.size(), 2u);
    // The search is limited to position 0, so it tests that the path begins with the configured
    // folder; a match further along would not count.
    for (const std::string& file : added)
        EXPECT_EQ(file.rfind("quenta/Our Show/", 0), 0u) << file;
    const auto shown = ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].second.find("(1 of 3 not fetched)"), std::string::npos) << shown[0].second;
}

TEST_F(LauncherTest, ASilentServiceIsGivenUpAndTheShowOpens)
{
    WriteShow();
    WriteSettings();
    ServeSilence();
    // Shortens the wait for an answer to 300 ms, well inside the 20 seconds Launch allows. It is
    // set back before the first assertion, so a failure here cannot leave later tests with the
    // short limit.
    vesk::networking::SetRequestTimeout(std::chrono::milliseconds(300));
    std::string errors;
    Launch(&errors);
    vesk::networking::SetRequestTimeout(std::chrono::seconds(15));
    ASSERT_NE(MainWindow(), nullptr);
    const std::string line = "Getting file list failed: The web service did not answer.\n";
    const auto said = errors.find(line);
    ASSERT_NE(said, std::string::npos) << errors;
    // Searches again from just past the first match, so a second report of the same failure would
    // fail the test.
    EXPECT_EQ(errors.find("Getting file list failed", said + 1), std::string::npos) << errors;
}

TEST_F(LauncherTest, AQuitRequestWhileTheServiceIsSilentEndsTheProgram)
{
    WriteShow();
    WriteSettings();
    ServeSilence();
    // Launch would wait for a window, and none opens while the service is silent. StartLaunch only
    // creates the launcher and leaves the event loop to the test.
    StartLaunch();
    // The quit must arrive while the request is pending, so the test first waits for the service
    // to receive it. The result is asserted only after the capture has ended.
    const bool asked = QTest::qWaitFor([this] { return !service_.Requests().empty(); }, 10000);
    // A status of 0 shows that the quit ended the loop; had the pending request kept it running,
    // the result would be kNoExit, 99.
    const int status = ExitStatusAfter([] { QCoreApplication::quit(); });
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(asked);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(launcher_->GetMainWindow(), nullptr);
    EXPECT_EQ(launcher_->GetDownloadWindow(), nullptr);
}

// The player opens the newest change log only: one of a newer format, already in the folder or just
// fetched, is told in the one message; the program then runs without a main window, and closing the
// message ends it normally.
TEST_F(LauncherTest, AChangeLogOfANewerFormatShowsLoadingEditsFailedOnEitherRoad)
{
    struct Case {
        const char* name;
        bool throughTheDownload;
    };
    const std::vector<Case> cases = {{"already in the folder", false}, {"through the download", true}};
    // The case name is also the name of the show folder, so the second case does not find the log
    // left by the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Log format 3 with version 2.0 makes this the newest change log beside the one of the
        // ordinary show.
        ShowBuilder newer = vesk::shell_test::TwoSongShow();
        newer.LogFormat(3).LogVersion(2, 0);
        if (c.throughTheDownload) {
            WriteShow(vesk::shell_test::TwoSongShow(), c.name);
            // The folder starts with the ordinary show, and the newer log arrives as a download
            // announced with major version 2.
            Serve({{"LOG", newer.LogDataFileName(), newer.LogDataJson(), 200, 2}});
        } else {
            WriteShow(newer, c.name);
            // Sets the empty list explicitly, so this case does not depend on the handler of
            // another one.
            service_.SetHandler(
                [](const fake::Request&) { return fake::Response::Text(200, R"({"files": []})"); });
        }
        WriteSettings(c.name);
        Launch();
        EXPECT_EQ(launcher_->GetDownloadWindow() != nullptr, c.throughTheDownload);
        // On the download road Launch returns while the download window is open, so the message
        // may still be to come.
        ASSERT_TRUE(QTest::qWaitFor([] { return ShownDialog("Loading Edits Failed") != nullptr; }, 20000));
        EXPECT_EQ(launcher_->GetMainWindow(), nullptr);
        EXPECT_EQ(launcher_->GetDownloadWindow(), nullptr);
        const auto shown = ShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, "Loading Edits Failed");
        const std::string& text = shown[0].second;
        EXPECT_EQ(text.rfind("Loading show edits failed with the following error: ", 0), 0u) << text;
        const std::string ending =
            ". \n\nBecause the error is related to log versioning, you may be able to fix this "
            "issue by downloading the latest version of the application from the VESK website.";
        // Guards the subtraction below: with a text shorter than the ending it would wrap around
        // and substr would throw.
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
        // The ending starts with a full stop, so an error text that kept its own would show up
        // here as two in a row.
        EXPECT_EQ(text.find(".."), std::string::npos) << text;

        QWindow* message = ShownDialog("Loading Edits Failed");
        // The message is the only window, so closing it ends the loop; the status is 0 here,
        // unlike the 1 of a start without a show.
        EXPECT_EQ(ExitStatusAfter([message] { message->close(); }), 0);
        Restart();
    }
}

TEST_F(LauncherTest, WithoutAShowItSaysWhereToSetOneAndEndsWithStatusOne)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    // The settings are in turn absent, naming a missing folder, naming a folder outside the data
    // folder, naming an empty folder and cut off in the middle of the JSON. All of them must lead
    // to the same message.
    const std::vector<Case> cases = {
        {"no settings file", [] {}},
        {"a folder that does not exist", [this] { WriteSettings("Elsewhere"); }},
        {"a folder outside the data folder", [this] { WriteSettings("../Show"); }},
        {"a folder that holds no show",
         [this] {
             std::filesystem::create_directories(dataFolder_ / "Show");
             WriteSettings();
         }},
        {"a settings file that is not JSON",
         [this] { std::ofstream(dataFolder_ / "show_settings.vesk") << "{ showFolder"; }},
    };
    const std::string settingsFile = (dataFolder_ / "show_settings.vesk").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the settings of the case before; the first case prepares nothing and relies on an
        // empty folder.
        std::filesystem::remove_all(dataFolder_);
        std::filesystem::create_directories(dataFolder_);
        c.prepare();
        std::string errors;
        Launch(&errors);
        EXPECT_EQ(launcher_->GetMainWindow(), nullptr);
        QWindow* message = ShownDialog("No Show");
        ASSERT_NE(message, nullptr);
        const std::string text = message->property("text").toString().toStdString();
        // The full path of the settings file must be both in the message and on standard error, so
        // the user learns where to set a show either way.
        EXPECT_NE(text.find(settingsFile), std::string::npos) << text;
        EXPECT_NE(errors.find(settingsFile), std::string::npos) << errors;

        EXPECT_EQ(ExitStatusAfter([message] { message->close(); }), 1);
        // These steps repeat the fixture's destructor between cases, because all of them run in
        // one application and share its quit flag.
        launcher_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
}

TEST_F(LauncherTest, AtStartOnlyTheProgramsOwnLeftoversGoAndASaveUnderWayElsewhereStays)
{
    const ShowBuilder show = vesk::shell_test::TwoSongShow();
    const fs::path folder = dataFolder_ / "Show";
    show.WriteTo(folder.string());
    WriteSettings();
    // A leftover is a regular file directly in the show folder whose name ends in this marker and
    // exactly 12 letters or digits. The kept names each miss one part: "Ab3xZ9Ab3xZ" has 11
    // characters, "Ab3xZ9Ab3x-9" has 12 but one is a hyphen, and another has the marker in
    // capitals.
    const std::string marker = ".vesk-tmp-";
    // Left by a run of the program that ended between writing a file and renaming it.
    const std::vector<std::string> leftovers = {show.LogDataFileName() + marker + "Ab3xZ9Ab3xZ9",
                                                show.ShowDataFileName() + marker + "000000000000"};
    // A user's files, an earlier version's temporary file, near misses of the marker, and a
    // leftover below the show folder, which start-up does not visit.
    const std::vector<std::string> kept = {"notes.tmp-abcdef",
                                           "setlist.pdf.tmp-backup",
                                           "AlbumArtwork.jpg.tmp-old123",
                                           "Show.score.tmp-v2copy",
                                           "notes.tmp",
                                           show.LogDataFileName() + ".tmp-Ab3xZ9",
                                           "notes" + marker + "Ab3xZ9Ab3xZ",
                                           "notes" + marker + "Ab3xZ9Ab3x-9",
                                           "notes.VESK-TMP-Ab3xZ9Ab3xZ9",
                                           "data/inner" + marker + "Ab3xZ9Ab3xZ9"};
    fs::create_directories(folder / "data");
    for (const std::string& name : leftovers)
        std::ofstream(folder / name) << "{";
    for (const std::string& name : kept)
        std::ofstream(folder / name) << "kept";
    // These three names fit the pattern completely, so only the kind of the entry can save them: a
    // folder, a pipe and a link.
    const fs::path namedFolder = folder / ("drafts" + marker + "abcdefabcdef");
    const fs::path namedPipe = folder / ("pipe" + marker + "abcdefabcdef");
    const fs::path namedLink = folder / ("link" + marker + "abcdefabcdef");
    fs::create_directory(namedFolder);
    ASSERT_EQ(::mkfifo(namedPipe.c_str(), 0600), 0);
    // The link points at a leftover that start-up removes, so it dangles afterwards. The check
    // below therefore uses is_symlink, which looks at the link itself; exists would follow it and
    // report false.
    fs::create_symlink(folder / leftovers[0], namedLink);
    // Another run of the program saving into the same folder.
    const fs::path savedLog = folder / "Lantern Players-Test Show-1.1.logdata";
    // Its temporary file stays in use during the launch and must survive, although it lies in the
    // same folder as the leftovers.
    vesk::fixtures::HeldTemporaryFile save(TEMPORARY_FILE_HOLDER, savedLog.string());

    std::string errors;
    Launch(&errors);
    ASSERT_NE(MainWindow(), nullptr);
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    EXPECT_TRUE(fs::is_directory(namedFolder));
    EXPECT_TRUE(fs::is_fifo(namedPipe));
    EXPECT_TRUE(fs::is_symlink(namedLink));
    EXPECT_TRUE(fs::is_regular_file(save.Path()));
    // Fixes the count, the order of the two names and the end of the line, so a third removed file
    // would not match.
    const std::string line =
        "Removed 2 temporary files left in the show folder by an unfinished save: " + leftovers[0] + ", " +
        leftovers[1] + "\n";
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    // Looks only behind the expected line, so any further report about temporary files fails.
    EXPECT_EQ(errors.find("temporary file", errors.find(line) + line.size()), std::string::npos) << errors;

    // The other save can still complete after the start, and its content arrives under the final
    // name.
    EXPECT_EQ(save.Finish(), 0);
    std::ifstream saved(savedLog);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "held");

    Restart();
    // Launch overwrites the string, so it holds the second run's output alone; with nothing left
    // to remove, that run stays quiet.
    Launch(&errors);
    EXPECT_EQ(errors.find("temporary file"), std::string::npos) << errors;
}

} // namespace
