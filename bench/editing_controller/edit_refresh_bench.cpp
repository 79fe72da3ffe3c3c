#include <benchmark/benchmark.h>

#include <stdexcept>

#include "frame_timer.h"
#include "main_window_over_long_song.h"

namespace {

using vesk::bench::FrameTimer;
using vesk::bench::MainWindowOverLongSong;

constexpr uint32_t kEditCount = 5000;
constexpr uint32_t kTicksPerEdit = 960;
// Two edits to a bar.
constexpr uint32_t kBars = kEditCount / 2 + 2;

// Runs `step` once an iteration on a fresh main window; after each step a frame of the window
// with nothing changed is timed as the floor.
template <class Step>
void TimeSteps(benchmark::State& state, Step step)
{
    MainWindowOverLongSong main(kEditCount, kTicksPerEdit, kBars);
    if (!main.Ready()) {
        state.SkipWithError("the main window or the song's edits did not load");
        return;
    }
    FrameTimer timer(main.Window());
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

void RequireEventCount(const MainWindowOverLongSong& main, size_t expected)
{
    if (main.PanelEventCount() != expected)
        throw std::runtime_error("the window did not take the edit or its undo");
}

// A new cut as an edit tool sends it, with the events it posts and the window's next frame.
void EditWithRefresh(benchmark::State& state)
{
    TimeSteps(state, [](MainWindowOverLongSong& main, FrameTimer& timer, benchmark::State& s) {
        const size_t before = main.PanelEventCount();
        timer.Time(s, [&] { main.AddCut(); });
        RequireEventCount(main, before + 1);
        s.PauseTiming();
        timer.Untimed([&] { main.Undo(); });
        RequireEventCount(main, before);
        s.ResumeTiming();
    });
    state.SetLabel("target: under 16 ms an edit with its frame");
}

// The undo of that cut, with its posted events and frame.
void UndoWithRefresh(benchmark::State& state)
{
    TimeSteps(state, [](MainWindowOverLongSong& main, FrameTimer& timer, benchmark::State& s) {
        const size_t before = main.PanelEventCount();
        s.PauseTiming();
        timer.Untimed([&] { main.AddCut(); });
        RequireEventCount(main, before + 1);
        s.ResumeTiming();
        timer.Time(s, [&] { main.Undo(); });
        RequireEventCount(main, before);
    });
    state.SetLabel("target: under 16 ms an undo with its frame");
}

BENCHMARK(EditWithRefresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
BENCHMARK(UndoWithRefresh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace
