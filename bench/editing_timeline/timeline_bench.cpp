#include <benchmark/benchmark.h>

#include <QMetaObject>
#include <QVariant>

#include <stdexcept>

#include "frame_timer.h"
#include "main_window_over_long_song.h"
#include "timeline/timeline_controller.h"

namespace {

using vesk::bench::MainWindowOverLongSong;

constexpr uint32_t kBars = 400;
constexpr uint32_t kTicksPerBar = 4 * 480;
// One frame at 60 frames a second of a song at 120 beats a minute, 480 ticks a beat.
constexpr int kTicksPerFrame = 16;
// The zoom buttons' step.
constexpr double kZoomStep = 0.6;

// Runs `step` once an iteration through the frame timer of a fresh main window over a song of as
// many edits as the benchmark's argument, spread evenly over its bars; after each step a frame of
// the window with nothing changed is timed as the floor.
template <class Step>
void TimeSteps(benchmark::State& state, Step step)
{
    const auto editCount = static_cast<uint32_t>(state.range(0));
    MainWindowOverLongSong main(editCount, kBars * kTicksPerBar / editCount, kBars);
    if (!main.Ready()) {
        state.SkipWithError("the main window or the song's edits did not load");
        return;
    }
    vesk::bench::FrameTimer timer(main.Window());
    try {
        timer.Warm();
        for (auto _ : state) {
            step(main, timer, state);
            timer.TimeFloor();
        }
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
        timer.Untimed([&] { main.Undo(); });
        s.ResumeTiming();
    });
    state.SetLabel("target at 8,000 edits: median under 16 ms, 95th percentile under 50 ms");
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
    state.SetLabel("target at 8,000 edits: 95th percentile under 16 ms");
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

// The song's edits: from a short song's share to the most one song holds.
void EditCounts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(EditWithRefresh)->Apply(EditCounts)->Iterations(200);
BENCHMARK(FrameWhilePlaying)->Apply(EditCounts)->Iterations(300);
BENCHMARK(FrameFollowingPlayhead)->Apply(EditCounts)->Iterations(200);
BENCHMARK(ZoomStep)->Apply(EditCounts)->Iterations(100);

} // namespace
