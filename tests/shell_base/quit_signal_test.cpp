// The program as built ending on a quit signal in each phase of its start-up, with the signals
// blocked in every thread it runs.

#include "app/quit_signals.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_web_service.h"
#include "platform_testing/process_signals.h"
#include "virtual_screen.h"

namespace {

using vesk::qt::QuitSignals;

// The program as built, with its data folder in a fresh home.
class QuitSignalProgram : public ::testing::Test {
protected:
    QuitSignalProgram()
    {
        std::filesystem::create_directories(dataFolder_ / "Show");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", home_.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program_.setProcessEnvironment(environment);
    }

    void WriteSettings(const std::string& showFolder)
    {
        std::ofstream(dataFolder_ / "show_settings.vesk")
            << R"({"showFolder": ")" << showFolder << R"(", "credential": "c0ffee01", "webServiceUrl": ")"
            << service_.BaseUrl() << R"("})";
    }

    bool Requested(const std::string& path) const
    {
        for (const fake::Request& request : service_.Requests()) {
            if (request.path.rfind(path, 0) == 0)
                return true;
        }
        return false;
    }

    // Reads standard error until it holds the text, or the program ends.
    bool WaitForError(const std::string& text)
    {
        return QTest::qWaitFor(
                   [&] {
                       errors_ += program_.readAllStandardError().toStdString();
                       return errors_.find(text) != std::string::npos ||
                              program_.state() == QProcess::NotRunning;
                   },
                   30000) &&
               errors_.find(text) != std::string::npos;
    }

    QTemporaryDir home_;
    const std::filesystem::path dataFolder_ = std::filesystem::path(home_.path().toStdString()) / "quenta";
    fake::WebService service_;
    QProcess program_;
    std::string errors_;
};

// A signal in every phase before the main window ends the program as closing that phase's window
// would: the start-up check and the download at once with status 0, the message of a start-up
// without a show with its status 1. No thread started by then takes a quit signal itself.
TEST_F(QuitSignalProgram, EndsEachPhaseOfTheStartUpAsItsCloseWould)
{
    const std::string base = service_.BaseUrl();
    std::atomic<bool> listAnswered = false;
    service_.SetHandler([&](const fake::Request& request) {
        if (request.path == "/getallshowfiles" && !listAnswered) {
            return fake::Response::NoReply();
        }
        if (request.path == "/getallshowfiles")
            return fake::Response::Text(200, R"({"customer_name": "C", "show_name": "S", "files": [)"
                                             R"({"file_type": "SONG", "recommended_filename": "new.mid",)"
                                             R"( "size": 3, "major_version": 0, "link": ")" +
                                                 base + R"(/files/0"}]})");
        if (request.path == "/getshowinfo")
            return fake::Response::Text(200, R"({"show_info":{"customer_name":"C","show_name":"S",)"
                                             R"("license_id":"L1","license_type":"Quenta"}})");
        // The transfer never comes.
        fake::Response transfer = fake::Response::Text(200, "abc");
        transfer.gate = std::make_shared<fake::Gate>();
        return transfer;
    });
    const struct {
        const char* name;
        bool listAnswered;
        std::string showFolder;
        int signalNumber;
        std::function<bool()> reached;
        int exitCode;
    } cases[] = {
        {"waiting for the file list", false, "Show", SIGTERM, [&] { return Requested("/getallshowfiles"); },
         0},
        {"downloading", true, "Show", SIGHUP, [&] { return Requested("/files/"); }, 0},
        {"no show", false, "Missing", SIGINT,
         [&] { return errors_.find("No show folder is set up") != std::string::npos; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        listAnswered = c.listAnswered;
        service_.ResetCounters();
        errors_.clear();
        WriteSettings(c.showFolder);
        program_.start(QStringLiteral(QUENTA2_PROGRAM), {});
        ASSERT_TRUE(program_.waitForStarted());
        const bool reached = QTest::qWaitFor(
            [&] {
                errors_ += program_.readAllStandardError().toStdString();
                return c.reached();
            },
            30000);
        ASSERT_TRUE(reached) << errors_;
        const pid_t pid = static_cast<pid_t>(program_.processId());
        EXPECT_EQ(vesk::fixtures::ThreadsNotBlocking(
                      pid, {QuitSignals::kSignals.begin(), QuitSignals::kSignals.end()}),
                  std::vector<std::string>{});
        kill(pid, c.signalNumber);
        ASSERT_TRUE(program_.waitForFinished(30000));
        errors_ += program_.readAllStandardError().toStdString();
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << errors_;
        EXPECT_EQ(program_.exitCode(), c.exitCode) << errors_;
        // Ended before the check gave up.
        EXPECT_EQ(errors_.find("Getting file list failed"), std::string::npos) << errors_;
    }
}

// On a screen Qt starts threads of its own with the application (the X event reader) and with
// the message's window (its render thread): they block the quit signals too.
TEST_F(QuitSignalProgram, EveryThreadOnAScreenBlocksTheQuitSignals)
{
    const vesk::fixtures::VirtualScreen screen;
    if (!screen.Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(screen.Running()) << "the private X server named no display";
    QProcessEnvironment environment = program_.processEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", QString::fromStdString(screen.Display()));
    program_.setProcessEnvironment(environment);
    WriteSettings("Missing");
    program_.start(QStringLiteral(QUENTA2_PROGRAM), {});
    ASSERT_TRUE(program_.waitForStarted());
    ASSERT_TRUE(WaitForError("No show folder is set up")) << errors_;

    const pid_t pid = static_cast<pid_t>(program_.processId());
    EXPECT_EQ(
        vesk::fixtures::ThreadsNotBlocking(pid, {QuitSignals::kSignals.begin(), QuitSignals::kSignals.end()}),
        std::vector<std::string>{});
    kill(pid, SIGTERM);
    ASSERT_TRUE(program_.waitForFinished(30000));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << errors_;
    EXPECT_EQ(program_.exitCode(), 1) << errors_;
}

} // namespace
