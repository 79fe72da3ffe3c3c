/*
 * Starts the real launcher against a fake web service and a temporary data home, and lets tests
 * inspect the windows it opens. A test writes a show and its settings, chooses the service's
 * replies and calls Launch, which creates the launcher and runs the event loop until a window
 * exists. The settings carry the fake service's address, which ties folder and service together.
 * Between runs the launcher is dropped first and its deferred deletions are delivered after it.
 * Standard error is captured from StartLaunch on, so a test that calls it directly must end the
 * capture itself.
 */
#include "launcher_fixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <fstream>

#include "factory/quenta_player_factory.h"
#include "main_window/musical_main_controller.h"
#include "test_player_factory.h"

namespace vesk::shell_test {

// A message window is told from other windows by having a showCheckbox property at all; its value
// does not matter.
std::vector<std::pair<std::string, std::string>> ShownDialogs()
{
    std::vector<std::pair<std::string, std::string>> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            shown.emplace_back(window->property("title").toString().toStdString(),
                               window->property("text").toString().toStdString());
    return shown;
}

// Matches on the title alone, without the showCheckbox test of ShownDialogs.
QWindow* ShownDialog(const std::string& title)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("title").toString().toStdString() == title)
            return window;
    return nullptr;
}

bool AnyWindowShown()
{
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](QWindow* window) { return window->isVisible(); });
}

int ExitStatusAfter(const std::function<void()>& action)
{
    // Both timers have this object as context, so its destruction on return cancels them; a
    // pending 10-second timer cannot end a later event loop.
    QObject run;
    QTimer::singleShot(0, &run, action);
    QTimer::singleShot(10000, &run, [] { QCoreApplication::exit(kNoExit); });
    return QCoreApplication::exec();
}
LauncherTest::LauncherTest()
{
    // Must be set before a launcher is created, so that its data folder falls inside the temporary
    // folder.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dataHome_.Path()));
    dataFolder_ = std::filesystem::path(dataHome_.Path()) / "quenta";
    std::filesystem::create_directories(dataFolder_);
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // By default the service lists no files, so nothing is missing from the show folder.
    service_.SetHandler([](const fake::Request&) { return fake::Response::Text(200, R"({"files": []})"); });
}

LauncherTest::~LauncherTest()
{
    launcher_.reset();
    // Objects released with deleteLater wait for an event loop; this deletes them now, while the
    // engine still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The flag belongs to the whole application and would otherwise carry over to the next test.
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

void LauncherTest::WriteShow(const fixtures::ShowBuilder& builder, const std::string& folder)
{
    builder.WriteTo((dataFolder_ / folder).string());
}

void LauncherTest::WriteSettings(const std::string& showFolder)
{
    std::ofstream(dataFolder_ / "show_settings.vesk")
        << R"({"showFolder": ")" << showFolder << R"(", "credential": "c0ffee01", "webServiceUrl": ")"
        << service_.BaseUrl() << R"("})";
}

void LauncherTest::LaunchFreshShow()
{
    std::filesystem::remove_all(dataFolder_);
    std::filesystem::create_directories(dataFolder_);
    WriteShow();
    WriteSettings();
    Launch();
}

void LauncherTest::Launch(std::string* errors)
{
    StartLaunch();
    const bool settled = QTest::qWaitFor(
        [this] { return launcher_->GetMainWindow() || launcher_->GetDownloadWindow() || AnyWindowShown(); },
        20000);
    // The capture ends before the assertion, so a start that timed out does not leave it running;
    // googletest allows one capture of a stream at a time.
    const std::string captured = testing::internal::GetCapturedStderr();
    if (errors)
        *errors = captured;
    ASSERT_TRUE(settled) << captured;
}

void LauncherTest::StartLaunch()
{
    ProductConstants constants = qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    testing::internal::CaptureStderr();
    launcher_ = std::make_unique<qt::Launcher>(&engine_, std::make_unique<TestPlayerFactory>(constants));
}

void LauncherTest::Restart()
{
    launcher_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    service_.ResetCounters();
}

void LauncherTest::Serve(std::vector<ServedFile> files, std::shared_ptr<fake::Gate> gate,
                         const std::string& customer, const std::string& show)
{
    const std::string base = service_.BaseUrl();
    // The handler outlives this call, so it holds copies of the files, the gate and the names.
    service_.SetHandler([=](const fake::Request& request) {
        if (request.path == "/getallshowfiles") {
            std::string list;
            // The link carries the index of the file: the second entry gets "/files/1". The size
            // is the real content length, 3 for the default "abc".
            for (std::size_t i = 0; i < files.size(); ++i)
                list += (i ? "," : "") + std::string(R"({"file_type": ")") + files[i].type +
                        R"(", "recommended_filename": ")" + files[i].name + R"(", "size": )" +
                        std::to_string(files[i].content.size()) + R"(, "major_version": )" +
                        std::to_string(files[i].major) + R"(, "link": ")" + base + "/files/" +
                        std::to_string(i) + R"("})";
            return fake::Response::Text(200, R"({"customer_name": ")" + customer + R"(", "show_name": ")" +
                                                 show + R"(", "license_id": "L1", "files": [)" + list + "]}");
        }
        if (request.path == "/getshowinfo")
            return fake::Response::Text(200, R"({"show_info":{"customer_name":")" + customer +
                                                 R"(","show_name":")" + show +
                                                 R"(","license_id":"L1","license_type":"Quenta"}})");
        // Cuts the 7 characters of "/files/" and reads the rest as the index, so "/files/1" serves
        // files[1].
        const ServedFile& file = files.at(std::stoul(request.path.substr(std::string("/files/").size())));
        fake::Response response = fake::Response::Text(file.status, file.content);
        // Only transfers get the gate; the file list and the show info are answered at once.
        response.gate = gate;
        return response;
    });
}

void LauncherTest::ServeSilence()
{
    service_.SetHandler([](const fake::Request&) { return fake::Response::NoReply(); });
}

void LauncherTest::ServeOneMissingSong(std::shared_ptr<fake::Gate> gate)
{
    Serve({{"SONG", "new.mid"}}, std::move(gate));
}

bool LauncherTest::FileRequested() const
{
    for (const fake::Request& request : service_.Requests())
        if (request.path.rfind("/files/", 0) == 0)
            return true;
    return false;
}

std::vector<std::string> LauncherTest::FilesInDataHome() const
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataHome_.Path()))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), dataHome_.Path()).string());
    // Directory iteration has no fixed order, and callers may run a binary search on the result.
    std::sort(files.begin(), files.end());
    return files;
}

QWindow* LauncherTest::MainWindow() const
{
    qt::MusicalMainController* controller = launcher_->GetMainWindow();
    return controller ? qobject_cast<QWindow*>(controller->GetQmlObject()) : nullptr;
}

} // namespace vesk::shell_test
