#pragma once

// The launcher over the real main window, started against the fake web service in a data folder
// of its own, and the message windows it shows.

#include <QQmlApplicationEngine>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_web_service.h"
#include "launcher/launcher.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "show_fixture.h"

class QWindow;

namespace vesk::shell_test {

// What ExitStatusAfter gives when nothing ended the event loop.
constexpr int kNoExit = 99;

// Visible message windows: title and text.
std::vector<std::pair<std::string, std::string>> ShownDialogs();
QWindow* ShownDialog(const std::string& title);
bool AnyWindowShown();
// Runs the event loop with `action` as its first event; the status the loop ended with, or
// kNoExit when nothing ended it. Timers it started die with it.
int ExitStatusAfter(const std::function<void()>& action);

class LauncherTest : public ::testing::Test {
protected:
    LauncherTest();
    ~LauncherTest() override;

    void WriteShow(const fixtures::ShowBuilder& builder = TwoSongShow(), const std::string& folder = "Show");
    void WriteSettings(const std::string& showFolder = "Show");

    // Runs the start-up until the file check is done (the download window, the main window or a
    // message is open); standard error in `errors`.
    void Launch(std::string* errors = nullptr);
    // Empties the data folder, writes the two-song show and its settings again and launches.
    void LaunchFreshShow();
    // Creates the launcher, capturing standard error.
    void StartLaunch();
    // Ends the program's run so far, as a second start would find it.
    void Restart();

    struct ServedFile {
        std::string type;
        std::string name;
        std::string content = "abc";
        int status = 200;
        int major = 0;
    };

    // The service lists `files` (the show folder lacks them) for the show `customer` - `show`; the
    // transfers wait for `gate` when given.
    void Serve(std::vector<ServedFile> files, std::shared_ptr<fake::Gate> gate = nullptr,
               const std::string& customer = "Civic", const std::string& show = "Tides");
    // The service takes every request and never answers.
    void ServeSilence();
    // The file list names one song the show folder lacks; its transfer waits for `gate` when given.
    void ServeOneMissingSong(std::shared_ptr<fake::Gate> gate = nullptr);
    bool FileRequested() const;
    // Every file below the data home, relative to it.
    std::vector<std::string> FilesInDataHome() const;
    QWindow* MainWindow() const;

    fixtures::TempFolder dataHome_;
    std::filesystem::path dataFolder_;
    fake::WebService service_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<qt::Launcher> launcher_;
};

} // namespace vesk::shell_test
