/*
 * Covers the start of the program from its console option to a start that fails. The option and
 * the event loop are tested inside this process, the latter through the application object that
 * the test program itself runs on. The last test starts the built program twice with an unusable
 * data folder and reads its exit status, error log and output.
 */
#include "app/console_option.h"
#include "app/guarded_application.h"

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using vesk::qt::GuardedApplication;

TEST(StartUp, ConsoleOption)
{
    // The first argument is the program's name, so a lone "-c" there does not count. Matching is
    // exact in case, dashes and trailing spaces.
    const struct {
        std::vector<const char*> arguments;
        bool console;
    } cases[] = {
        {{"quenta2"}, false},
        {{"quenta2", "-c"}, true},
        {{"quenta2", "show", "--console"}, true},
        {{"quenta2", "--console", "-c"}, true},
        {{"-c"}, false},
        {{"quenta2", "-C"}, false},
        {{"quenta2", "--Console"}, false},
        {{"quenta2", "-console"}, false},
        {{"quenta2", "---console"}, false},
        {{"quenta2", "--c"}, false},
        {{"quenta2", "-c "}, false},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* argument : c.arguments)
            line += std::string(argument) + " ";
        SCOPED_TRACE(line);
        // Counts calls instead of noting one, so giving both spellings must still open a single
        // console.
        int opened = 0;
        vesk::qt::OpenConsoleIfAsked(int(c.arguments.size()), c.arguments.data(), [&] { ++opened; });
        EXPECT_EQ(opened, c.console ? 1 : 0);
    }
}

// Throws while an event is being delivered, so the exception travels up through the application's
// event dispatch.
class ThrowingReceiver : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("The change log is damaged.");
        return QObject::event(event);
    }
};

TEST(StartUp, ExceptionReachingTheEventLoopIsReportedAndEndsItWithStatusOne)
{
    auto* application = qobject_cast<GuardedApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    std::vector<std::string> reported;
    auto testHandler =
        application->SetFailureHandler([&](const std::exception& e) { reported.emplace_back(e.what()); });

    ThrowingReceiver receiver;
    QEventLoop loop;
    // The queue owns the event and delivers it once the loop below runs.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    // Ends a loop that the exception failed to stop. Its status 2 cannot be mistaken for the
    // expected 1.
    QTimer::singleShot(10000, &loop, [&] { loop.exit(2); });
    EXPECT_EQ(loop.exec(), 1);
    EXPECT_EQ(reported, std::vector<std::string>{"The change log is damaged."});
    // The handler set above refers to the local list, so the earlier one must return before the
    // test ends.
    application->SetFailureHandler(std::move(testHandler));
}

// The program as built: a data folder that cannot be made ends it with status 1 and an error
// log in the current folder.
TEST(StartUp, ProgramThatCannotStartWritesTheErrorLogAndEndsWithStatusOne)
{
    QTemporaryDir folder;
    const QString blocker = folder.filePath("not-a-folder");
    std::ofstream(blocker.toStdString()) << "file";

    // A second failing start replaces the first report.
    QProcess program;
    for (int run = 0; run < 2; ++run) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", blocker);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        // The program writes its error log to the current folder, so this keeps the log in the
        // temporary one.
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(QUENTA2_PROGRAM), {QStringLiteral("--console")});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
    }

    std::ifstream logFile(folder.filePath("vesk_ov_error_log.txt").toStdString());
    ASSERT_TRUE(logFile.is_open());
    std::stringstream log;
    log << logFile.rdbuf();
    EXPECT_NE(log.str().find("Application: \nVersion: 2.1.1 - \n"), std::string::npos) << log.str();
    // This spelling of the type, with its inline namespace, is the one libstdc++ gives.
    EXPECT_NE(log.str().find("Exception type: std::filesystem::__cxx11::filesystem_error"), std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("cannot create directories"), std::string::npos);
    // The first and last positions differ if the heading occurs twice, as it would had the second
    // run appended its report.
    EXPECT_EQ(log.str().find("Veskworks Error Log"), log.str().rfind("Veskworks Error Log"));
    EXPECT_NE(QString::fromLocal8Bit(program.readAllStandardOutput()).indexOf("An EXCEPTION"), -1);
}

} // namespace
