#pragma once

// The application object: its constructor runs the whole program. It opens a console when asked,
// prepares the folders, the Qt Quick style and the QML engine, creates the launcher (which opens
// the main window) and runs the event loop. SIGTERM, SIGINT and SIGHUP, blocked before anything
// else (BlockQuitSignals), close the program through the launcher, as closing its window does but
// without asking about unsaved edits; a second one ends it once the show is released. A standard
// exception that escapes start-up or the event loop is written to the error log
// "vesk_ov_error_log.txt" in the data folder and ends the program with status 1. Main thread only.

#include "app/console_option.h"
#include "error_log/error_log_file.h"

#include <QObject>

#include <memory>

class QQmlApplicationEngine;

namespace vesk {
class PlayerFactory;
}

namespace vesk::qt {

class GuardedApplication;
class Launcher;
class QuitSignals;

class MusicalApp : public QObject {
    Q_OBJECT

public:
    // Returns when the event loop has ended or a failure was logged.
    MusicalApp(int& argc, char** argv, std::unique_ptr<PlayerFactory> factory,
               ConsoleOpener openConsole = DefaultConsoleOpener());
    ~MusicalApp() override;

    // 0 after a normal end; the event loop's status, or 1 after a logged failure.
    int ExitStatus() const;

private:
    void Run(int& argc, char** argv, std::unique_ptr<PlayerFactory> factory);

    std::unique_ptr<GuardedApplication> application_;
    std::unique_ptr<QuitSignals> quitSignals_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<Launcher> launcher_;
    ErrorLogFile errorLog_;
    int exitStatus_ = 0;
};

} // namespace vesk::qt
