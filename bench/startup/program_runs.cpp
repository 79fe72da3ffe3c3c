#include "program_runs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/quenta_app.h"
#include "factory/quenta_player_factory.h"
#include "main_window/musical_main_controller.h"
#include "window_driver.h"

namespace startup_bench {

namespace {

const QString kMainWindowTitle = QStringLiteral("Quenta - ");
constexpr int kIdleSeconds = 10;
constexpr int kReportRounds = 2000;

int RunProgram()
{
    int argc = 1;
    char name[] = "quenta2";
    char* argv[] = {name, nullptr};
    vesk::qt::QuentaApp program(argc, argv);
    return program.ExitStatus();
}

// Watches the application's events for the main window's first exposure, then for its first frame.
class FirstFrameWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (event->type() == QEvent::Expose && window != nullptr && !connected_ &&
            window->title().startsWith(kMainWindowTitle)) {
            connected_ = true;
            connect(window, &QQuickWindow::frameSwapped, this, [window] {
                std::printf("first-frame\n");
                std::fflush(stdout);
                window->close();
            });
        }
        return false;
    }

private:
    bool connected_ = false;
};

void WatchForFirstFrame()
{
    qApp->installEventFilter(new FirstFrameWatch);
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Over its lifetime on an idle window: the process's CPU use and the frames the window drew.
class IdleMeter : public QObject {
public:
    explicit IdleMeter(QQuickWindow* window)
        : QObject(window)
        , cpuBefore_(ProcessCpuSeconds())
    {
        wall_.start();
        connect(window, &QQuickWindow::frameSwapped, this, [this] { ++frames_; });
        QTimer::singleShot(kIdleSeconds * 1000, this, [this, window] {
            const double seconds = wall_.nsecsElapsed() / 1e9;
            std::printf("idle-cpu-percent %.2f, frames drawn per second %.1f\n",
                        100.0 * (ProcessCpuSeconds() - cpuBefore_) / seconds, frames_ / seconds);
            std::fflush(stdout);
            window->close();
        });
    }

private:
    QElapsedTimer wall_;
    double cpuBefore_;
    int frames_ = 0;
};

void MeasureIdleWindow()
{
    QQuickWindow* window = window_driver::FindWindow(kMainWindowTitle);
    if (!window_driver::DismissMessages() || window == nullptr) {
        QCoreApplication::exit(1);
        return;
    }
    new IdleMeter(window);
}

void ScheduleIdleMeasurement()
{
    QTimer::singleShot(0, &MeasureIdleWindow);
}

struct Report {
    int code;
    int value;
    QString text;
};

// What one pass of the player's GUI updater sends while a song plays and its bar changes.
std::vector<Report> PlaybackPass(int pass)
{
    const int bar = 1 + pass % 64;
    const QString barBeat =
        QStringLiteral("%1%2").arg(bar, 4, 10, QChar('0')).arg(1 + pass % 4, 2, 10, QChar('0'));
    return {
        {13, 480 * pass, {}},                        // playhead
        {10, 0, barBeat},                            // bar and beat
        {6, 0, pass % 2 ? "112" : "132"},            // tempo
        {7, 0, pass % 2 ? "4/4" : "3/4"},            // meter
        {5, 0, pass % 2 ? "C" : "F"},                // key
        {4, pass % 3, pass % 2 ? "Vamp" : "Repeat"}, // flow-control badge
        {11, 0, pass % 2 ? "Verse" : "Chorus"},      // marker
        {12, 1 + pass % 7, {}},                      // page
    };
}

} // namespace

int RunToFirstFrame()
{
    qAddPreRoutine(&WatchForFirstFrame);
    return RunProgram();
}

int MeasureIdleCpu()
{
    qAddPreRoutine(&ScheduleIdleMeasurement);
    return RunProgram();
}

int MeasureStatusReports(const std::string& showFolder)
{
    int argc = 1;
    char name[] = "quenta2";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    vesk::qt::QuentaPlayerFactory factory;
    factory.showRehearsalNotice = false;
    vesk::qt::MusicalMainController controller(&engine, &factory, QString::fromStdString(showFolder));

    std::vector<std::vector<Report>> passes;
    for (int pass = 0; pass < 64; ++pass)
        passes.push_back(PlaybackPass(pass));
    size_t reports = 0;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < kReportRounds; ++round) {
        for (const Report& report : passes[round % passes.size()]) {
            controller.HandlePlayerStatus(report.code, report.value, report.text);
            ++reports;
        }
    }
    // What the reports changed is drawn once per frame, as it is while playing.
    QCoreApplication::processEvents();
    std::printf("status-report-us %.2f\n", timer.nsecsElapsed() / 1e3 / static_cast<double>(reports));
    return 0;
}

} // namespace startup_bench
