// What drawing the main window costs over the demo show: frames per second and the program's CPU
// use (all threads, in per cent of one core) while it is stopped, while the Continue button's
// glow is lit (set as a vamp sets it, with the player stopped), while it plays, and while it plays
// through the first song's vamp with the glow lit (measured while the glow shows), on Qt Quick's
// default renderer and on its software backend (QT_QUICK_BACKEND=software), with the machine's
// load average beside each figure. Each measured run is a process of its own on xcb, on a private
// Xvfb and a private JACK server this program starts: this program starts itself with --measure.
//   bench_drawing [--seconds N]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/quenta_app.h"
#include "load_average.h"
#include "platform_testing/dummy_jack_server.h"
#include "platform_testing/midi_capture_port.h"
#include "platform_testing/program_data_home.h"
#include "real_frame_watch.h"
#include "virtual_screen.h"
#include "window_driver.h"

namespace {

const char* const kMeasure = "--measure";
const char* const kStates[] = {"stopped", "glow-lit", "playing", "in-vamp"};
// The demo show's first song holds a vamp of two passes from this bar.
constexpr int kVampBar = 13;
constexpr int kVampPatienceMs = 20000;
constexpr int kSettleMs = 3000;

int measureSeconds = 10;
std::string measuredState;

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// From its making until the measured time is up or, when `untilGlowOut`, the Continue button's
// glow goes out: the frames the window swapped and the process's CPU use; prints them and closes
// the window.
class FrameMeter : public QObject {
public:
    FrameMeter(QQuickWindow* window, bool untilGlowOut)
        : QObject(window)
        , window_(window)
        , cpuBefore_(Seconds(CLOCK_PROCESS_CPUTIME_ID))
    {
        wall_.start();
        connect(window, &QQuickWindow::frameSwapped, this, [this] { ++frames_; });
        QTimer::singleShot(measureSeconds * 1000, this, [this] { Finish(); });
        if (untilGlowOut) {
            auto* glowWatch = new QTimer(this);
            connect(glowWatch, &QTimer::timeout, this, [this] {
                if (!window_->property("highlightContinueButton").toBool())
                    Finish();
            });
            glowWatch->start(50);
        }
    }

private:
    void Finish()
    {
        if (finished_)
            return;
        finished_ = true;
        const double seconds = static_cast<double>(wall_.nsecsElapsed()) / 1e9;
        std::printf("measured %.1f frames/s, CPU %.0f %% over %.1f s\n", frames_ / seconds,
                    100.0 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore_) / seconds, seconds);
        std::fflush(stdout);
        QMetaObject::invokeMethod(window_, &QWindow::close, Qt::QueuedConnection);
    }

    QQuickWindow* window_;
    QElapsedTimer wall_;
    double cpuBefore_;
    int frames_ = 0;
    bool finished_ = false;
};

// Clicks the timeline's bars lane at that bar, which moves playback there; false when no such
// bar is shown.
bool ClickBar(QQuickWindow* window, const QString& bar)
{
    auto* bars = window->findChild<QQuickItem*>(QStringLiteral("barsRegion"));
    if (bars == nullptr)
        return false;
    for (QQuickItem* line : bars->childItems()) {
        if (line->isVisible() && line->property("barLabel").toString() == bar) {
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              line->mapToScene(QPointF(3, 8)).toPoint());
            return true;
        }
    }
    return false;
}

// Puts the window in the measured state; false when it cannot.
bool EnterState(QQuickWindow* window)
{
    if (measuredState == "glow-lit")
        return window->setProperty("highlightContinueButton", true);
    if (measuredState == "playing")
        return window_driver::Click(window, QStringLiteral("playButton"));
    if (measuredState == "in-vamp")
        return ClickBar(window, QString::number(kVampBar)) &&
               window_driver::Click(window, QStringLiteral("playButton"));
    return true;
}

// Measures once the state has settled; in the vamp, from its glow lighting to its going out.
void MeasureWhenSettled(QQuickWindow* window)
{
    if (measuredState != "in-vamp") {
        QTimer::singleShot(kSettleMs, window, [window] { new FrameMeter(window, false); });
        return;
    }
    auto* glowWatch = new QTimer(window);
    auto patience = std::make_shared<QElapsedTimer>();
    patience->start();
    QObject::connect(glowWatch, &QTimer::timeout, window, [window, glowWatch, patience] {
        if (!window->property("highlightContinueButton").toBool()) {
            if (patience->elapsed() > kVampPatienceMs)
                QCoreApplication::exit(1);
            return;
        }
        glowWatch->deleteLater();
        new FrameMeter(window, true);
    });
    glowWatch->start(20);
}

// Once the window has drawn the show, the greeting is dismissed, the state entered and the window
// left to settle before it is measured.
void WatchForShownWindow()
{
    auto* watch = new startup_bench::RealFrameWatch([](QQuickWindow* window, int64_t) {
        QMetaObject::invokeMethod(
            window,
            [window] {
                if (!window_driver::DismissMessages() || !EnterState(window)) {
                    QCoreApplication::exit(1);
                    return;
                }
                MeasureWhenSettled(window);
            },
            Qt::QueuedConnection);
    });
    watch->WatchApplication();
}

int MeasureInThisProcess()
{
    qAddPreRoutine(&WatchForShownWindow);
    int argc = 1;
    char name[] = "quenta2";
    char* argv[] = {name, nullptr};
    vesk::qt::QuentaApp program(argc, argv);
    return program.ExitStatus();
}

// The measured line of one run in its own process; "failed" when it printed none.
std::string MeasureInChild(const std::string& state)
{
    const std::string command = Quoted(std::filesystem::read_symlink("/proc/self/exe").string()) + " " +
                                kMeasure + " " + state + " " + std::to_string(measureSeconds) +
                                " 2>/dev/null";
    std::string result = "failed\n";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
        return result;
    char line[256];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        if (std::strncmp(line, "measured ", 9) == 0)
            result = line + 9;
    }
    pclose(output);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kMeasure) == 0) {
        measuredState = argv[2];
        measureSeconds = std::max(1, std::atoi(argv[3]));
        return MeasureInThisProcess();
    }
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0)
        measureSeconds = std::max(1, std::atoi(argv[2]));

    const vesk::fixtures::VirtualScreen screen;
    if (!screen.Running()) {
        std::fprintf(stderr, "no virtual X server (Xvfb) could be started\n");
        return 1;
    }
    const vesk::fixtures::DummyJackServer jack("vesk_bench_drawing");
    if (!jack.Running()) {
        std::fprintf(stderr, "no JACK server could be started\n");
        return 1;
    }
    const vesk::fixtures::MidiCapturePort capture;
    const vesk::fixtures::ProgramDataHome home(VESK_DEMO_SHOW_DIR, "Lantern Players-The Lantern Fair");

    std::printf("demo show on xcb under a private Xvfb (%s), %d s per figure after %d s to settle\n",
                screen.Display().c_str(), measureSeconds, kSettleMs / 1000);
    for (const bool software : {false, true}) {
        if (software)
            setenv("QT_QUICK_BACKEND", "software", 1);
        else
            unsetenv("QT_QUICK_BACKEND");
        for (const char* state : kStates) {
            const std::string before = vesk::fixtures::LoadAverage();
            const std::string figures = MeasureInChild(state);
            std::printf("%-8s %-9s %s", software ? "software" : "default", state, figures.c_str());
            std::printf("%-18s load average before %s, after %s\n", "", before.c_str(),
                        vesk::fixtures::LoadAverage().c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
