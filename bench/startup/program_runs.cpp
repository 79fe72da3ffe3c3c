/*
 * Runs the program, or just its main window, under measurement and prints the result. Three of the
 * runs register a routine that Qt calls while the application object is being built; it installs a
 * RealFrameWatch, whose callback starts the measurement and finally closes the window. The
 * status-report run instead builds the controller itself, waits for a real frame and then feeds it
 * a prepared mix of reports. Frame callbacks may arrive on the render thread, so window work is
 * queued to the GUI thread.
 */
#include "program_runs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/quenta_app.h"
#include "factory/quenta_player_factory.h"
#include "main_window/musical_main_controller.h"
#include "peak_memory.h"
#include "real_frame_watch.h"
#include "window_driver.h"

namespace startup_bench {

namespace {

constexpr int kSettleMs = 3000;
constexpr int kIdleSeconds = 10;
constexpr int kReportPasses = 300;
constexpr int kFrameTimeoutMs = 1000;

int RunProgram()
{
    int argc = 1;
    char name[] = "quenta2";
    char* argv[] = {name, nullptr};
    vesk::qt::QuentaApp program(argc, argv);
    return program.ExitStatus();
}

void PrintFirstFrame(int64_t swappedNs)
{
    std::printf("first-frame %lld\n", static_cast<long long>(swappedNs));
    std::fflush(stdout);
}

void CloseWindow(QQuickWindow* window)
{
    // The caller may be on the render thread, while a window may only be closed on the GUI thread;
    // the queued call also lets the frame callback return first.
    QMetaObject::invokeMethod(window, &QWindow::close, Qt::QueuedConnection);
}

void WatchForFirstFrame()
{
    // On the heap, because this routine returns long before the window is exposed and the watch
    // has to be there when it is.
    auto* watch = new RealFrameWatch([](QQuickWindow* window, int64_t swappedNs) {
        PrintFirstFrame(swappedNs);
        CloseWindow(window);
    });
    watch->WatchApplication();
}

void WatchForPeakMemory()
{
    auto* watch = new RealFrameWatch([](QQuickWindow* window, int64_t) {
        // Moves to the window's thread before starting the timer, since a timer needs the event
        // loop of the thread it belongs to.
        QMetaObject::invokeMethod(
            window,
            [window] {
                QTimer::singleShot(kPeakMemoryAfterFrameMs, window, [window] {
                    PrintPeakResident();
                    window->close();
                });
            },
            Qt::QueuedConnection);
    });
    watch->WatchApplication();
}

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Over its lifetime on an idle window: the process's CPU use and the frames the window drew.
class IdleMeter : public QObject {
public:
    explicit IdleMeter(QQuickWindow* window)
        : QObject(window)
        , cpuBefore_(Seconds(CLOCK_PROCESS_CPUTIME_ID))
    {
        wall_.start();
        // This object is the receiver, so swaps signalled from a render thread are queued to the
        // GUI thread and frames_ needs no lock.
        connect(window, &QQuickWindow::frameSwapped, this, [this] { ++frames_; });
        QTimer::singleShot(kIdleSeconds * 1000, this, [this, window] {
            const double seconds = wall_.nsecsElapsed() / 1e9;
            // Divides by the measured wall time, as the timer may fire late: 0.25 s of CPU over 10
            // s prints 2.50. The CPU clock sums all threads, so the figure can pass 100.
            std::printf("idle-cpu-percent %.2f, frames drawn per second %.1f\n",
                        100.0 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore_) / seconds,
                        frames_ / seconds);
            std::fflush(stdout);
            window->close();
        });
    }

private:
    QElapsedTimer wall_;
    double cpuBefore_;
    int frames_ = 0;
};

// Once the window has drawn the show, the greeting is dismissed and the window left to settle
// before it is measured.
void WatchForSettledWindow()
{
    auto* watch = new RealFrameWatch([](QQuickWindow* window, int64_t) {
        QMetaObject::invokeMethod(
            window,
            [window] {
                if (!window_driver::DismissMessages()) {
                    QCoreApplication::exit(1);
                    return;
                }
                // The meter starts counting when constructed, hence only after the settling time;
                // the window is its parent and deletes it.
                QTimer::singleShot(kSettleMs, window, [window] { new IdleMeter(window); });
            },
            Qt::QueuedConnection);
    });
    watch->WatchApplication();
}

struct Report {
    int code;
    int value;
    QString text;
};

// What one pass of the player's GUI updater sends while a song plays and its bar changes.
std::vector<Report> PlaybackPass(int pass)
{
    // Bars run from 1 to 64 and beats from 1 to 4, padded to four and two digits: pass 0 gives
    // "000101", pass 63 gives "006404".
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

// Runs the event loop until the window swaps its next frame; false when none comes.
bool WaitForFrame(QQuickWindow& window)
{
    QEventLoop loop;
    bool swapped = false;
    // The loop is the receiver, so the handler runs on this thread even when the swap is signalled
    // from another one, and it may touch the local flag. The connection ends with the loop, so a
    // later swap cannot reach these locals.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        swapped = true;
        loop.quit();
    });
    QTimer::singleShot(kFrameTimeoutMs, &loop, &QEventLoop::quit);
    // Requests a frame even if nothing changed; it is only scheduled here, so the swap is handled
    // inside exec.
    window.update();
    loop.exec();
    return swapped;
}

} // namespace

int RunToFirstFrame()
{
    // Has to come before RunProgram: Qt calls the routine from the application's constructor,
    // early enough to see the window's first expose event.
    qAddPreRoutine(&WatchForFirstFrame);
    return RunProgram();
}

int MeasurePeakMemory()
{
    qAddPreRoutine(&WatchForPeakMemory);
    return RunProgram();
}

int MeasureIdleCpu()
{
    qAddPreRoutine(&WatchForSettledWindow);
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
    auto* window = qobject_cast<QQuickWindow*>(controller.GetQmlObject());
    if (window == nullptr)
        return 1;

    bool shown = false;
    RealFrameWatch watch([&shown](QQuickWindow*, int64_t) { shown = true; });
    watch.Watch(window);
    window->show();
    // Each turn waits for one swap or the timeout, so a window that never shows a song ends the
    // run with status 1 after at most 100 turns.
    for (int frame = 0; !shown && frame < 100; ++frame)
        WaitForFrame(*window);
    if (!shown)
        return 1;

    // Built before the clocks are read, so that formatting the texts is not charged to the
    // reports. The 64 passes cover each bar number once and are then reused in order.
    std::vector<std::vector<Report>> passes;
    for (int pass = 0; pass < 64; ++pass)
        passes.push_back(PlaybackPass(pass));
    // Each pass's reports, the events they post and the frame that draws what they changed, as
    // while playing; the wait for the frame's turn is not on any thread's CPU.
    size_t reports = 0;
    int frames = 0;
    const double guiBefore = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double processBefore = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int round = 0; round < kReportPasses; ++round) {
        for (const Report& report : passes[round % passes.size()]) {
            controller.HandlePlayerStatus(report.code, report.value, report.text);
            ++reports;
        }
        // Delivers what the reports posted before the frame is requested, so that this frame can
        // draw the changes.
        QCoreApplication::sendPostedEvents();
        frames += WaitForFrame(*window) ? 1 : 0;
    }
    // Turns CPU seconds into microseconds per report: 300 passes of 8 reports make 2400, so 0.6 s
    // of CPU gives 250 us.
    const double perReport = 1e6 / static_cast<double>(reports);
    std::printf(
        "status-report-us GUI thread %.1f, all threads %.1f, with its frame (%d frames for %zu reports)\n",
        (Seconds(CLOCK_THREAD_CPUTIME_ID) - guiBefore) * perReport,
        (Seconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) * perReport, frames, reports);
    return 0;
}

} // namespace startup_bench
