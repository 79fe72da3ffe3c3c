#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "controller/edit_controller.h"
#include "factory/quenta_player_factory.h"
#include "frame_timer.h"
#include "long_song_show.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "timeline/timeline_controller.h"
#include "vesk_core/events.h"

Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_musical_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_veskworks_quenta2_uiPlugin)

namespace {

constexpr uint32_t kEditCount = 2000;
constexpr uint32_t kBars = 400;
constexpr uint32_t kTicksPerBar = 4 * 480;
constexpr uint32_t kTicksPerEdit = kBars * kTicksPerBar / kEditCount;
// One frame at 60 frames a second of a song at 120 beats a minute, 480 ticks a beat.
constexpr int kTicksPerFrame = 16;
// The zoom buttons' step.
constexpr double kZoomStep = 0.6;

vesk::ProductConstants Quiet()
{
    vesk::ProductConstants constants = vesk::qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    return constants;
}

// The main window over the long song, on a laptop's screen.
class MainWindowOverLongSong {
public:
    MainWindowOverLongSong()
        : factory_(Quiet())
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        main_ = std::make_unique<vesk::qt::MusicalMainController>(&engine_, &factory_,
                                                                  QString::fromStdString(show_.Path()));
        window_ = qobject_cast<QQuickWindow*>(main_->GetQmlObject());
        if (window_) {
            window_->resize(1366, 768);
            window_->show();
            exposed_ = QTest::qWaitForWindowExposed(window_);
        }
    }
    ~MainWindowOverLongSong()
    {
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool Ready() const
    {
        return exposed_ && Edits() && PanelEventCount() >= kEditCount * 4 / 5 && Timeline();
    }
    size_t PanelEventCount() const { return Edits()->GetEditModel()->GetPanelEvents().size(); }
    QQuickWindow& Window() { return *window_; }
    vesk::qt::TimelineController& TimelineView() { return *Timeline(); }
    QObject& TimelineItem() { return *Timeline()->GetQmlObject(); }

    // A cut in the free half of an edit's span, under a new id each time.
    void AddCut()
    {
        const uint32_t start = (next_ % (kEditCount - 1)) * kTicksPerEdit + kTicksPerEdit / 2 + 1;
        Edits()->onVeskMakeEvent(CL::Cut(start, start + 100, "cut" + std::to_string(next_++), 0));
    }
    void Undo() { Edits()->UndoRequested(); }

private:
    vesk::qt::EditController* Edits() const { return main_->GetEditController(); }
    vesk::qt::TimelineController* Timeline() const { return main_->GetTimelineController(); }

    vesk::shell_test::ShowFolder show_{vesk::bench::LongSongShow(kEditCount, kTicksPerEdit, kBars)};
    QQmlEngine engine_;
    vesk::shell_test::TestPlayerFactory factory_;
    std::unique_ptr<vesk::qt::MusicalMainController> main_;
    QQuickWindow* window_ = nullptr;
    bool exposed_ = false;
    uint32_t next_ = 0;
};

// Runs `step` once an iteration through the frame timer of a fresh main window.
template <class Step>
void TimeSteps(benchmark::State& state, Step step)
{
    MainWindowOverLongSong main;
    if (!main.Ready()) {
        state.SkipWithError("the main window or the song's edits did not load");
        return;
    }
    vesk::bench::FrameTimer timer(main.Window());
    try {
        timer.Warm();
        for (auto _ : state)
            step(main, timer, state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    timer.Report(state);
}

void EditWithRefresh(benchmark::State& state)
{
    TimeSteps(state, [](MainWindowOverLongSong& main, vesk::bench::FrameTimer& timer, benchmark::State& s) {
        const size_t before = main.PanelEventCount();
        timer.Time(s, [&] { main.AddCut(); });
        if (main.PanelEventCount() != before + 1)
            throw std::runtime_error("the window refused the edit");
        s.PauseTiming();
        main.Undo();
        s.ResumeTiming();
    });
    state.SetLabel("target: under 50 ms an edit with its frame");
}

// The playhead moves a frame's worth of ticks; the view jumps when it leaves the view.
void FrameWhilePlaying(benchmark::State& state)
{
    int tick = 0;
    TimeSteps(state,
              [&tick](MainWindowOverLongSong& main, vesk::bench::FrameTimer& timer, benchmark::State& s) {
                  timer.Time(s, [&] { main.TimelineView().SetPlayheadTick(tick += kTicksPerFrame); });
              });
    state.SetLabel("target: under 16 ms a frame");
}

// Every frame the playhead lands past the view's end, so the view follows it.
void FrameFollowingPlayhead(benchmark::State& state)
{
    TimeSteps(state, [](MainWindowOverLongSong& main, vesk::bench::FrameTimer& timer, benchmark::State& s) {
        vesk::qt::TimelineController& view = main.TimelineView();
        const int tick = view.GetViewEndTick() + kTicksPerFrame < static_cast<int>(kBars * kTicksPerBar)
                             ? view.GetViewEndTick() + kTicksPerFrame
                             : 0;
        timer.Time(s, [&] { view.SetPlayheadTick(tick); });
    });
    state.SetLabel("target: under 16 ms a frame");
}

// One zoom button step in, then one out, each without the animation that spreads it over frames.
void ZoomStep(benchmark::State& state)
{
    bool zoomIn = true;
    TimeSteps(state, [&zoomIn](MainWindowOverLongSong& main, vesk::bench::FrameTimer& timer,
                               benchmark::State& s) {
        const char* function = zoomIn ? "zoomin" : "zoomout";
        zoomIn = !zoomIn;
        timer.Time(s, [&] {
            QMetaObject::invokeMethod(&main.TimelineItem(), function, Q_ARG(QVariant, QVariant(kZoomStep)),
                                      Q_ARG(QVariant, QVariant(false)));
        });
    });
    state.SetLabel("target: under 16 ms a step");
}

BENCHMARK(EditWithRefresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40)->Repetitions(3);
BENCHMARK(FrameWhilePlaying)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300)->Repetitions(3);
BENCHMARK(FrameFollowingPlayhead)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(100)
    ->Repetitions(3);
BENCHMARK(ZoomStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // The program's data and settings folders are never the user's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
