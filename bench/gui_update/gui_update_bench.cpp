#include <benchmark/benchmark.h>

#include "gui_update.h"
#include "player_core_testing/idle_player.h"
#include "player_core_testing/test_song.h"
#include "vesk_core/event_observer.h"

namespace {

// The updater with one pass of its loop callable on the benchmark's thread.
class BenchGuiUpdate : public gui::GuiUpdate {
public:
    using GuiUpdate::GuiUpdate;
    using GuiUpdate::RunPass_;
};

// A window that takes every report the updater sends and does nothing with it.
void RegisterQuietWindow(notify::EventObserver& window)
{
    window.SetCallbackFunc([](int, int, const char*, void*) {}, nullptr);
    window.RegisterStatusFlowControl(4);
    window.RegisterKey(5);
    window.RegisterTempo(6);
    window.RegisterMeter(7);
    window.RegisterTransposition(8);
    window.RegisterTempoScale(9);
    window.RegisterBarBeat(10);
    window.RegisterMarker(11);
    window.RegisterPageNum(12);
    window.RegisterPlayhead(13);
    window.RegisterSongTitle(14);
    window.RegisterStatusClickResolution(24);
}

// Each pass moves between bars 2 and 3 of the test song and flips the user's tempo scale and
// transposition, so bar, meter, click, key, tempo, tempo scale, transposition, marker and page
// all change; one flow-control status is due at each.
void OnePassWithEveryItemChanged(benchmark::State& state)
{
    notify::EventObserver window;
    RegisterQuietWindow(window);
    IdlePlayer player;
    TestSong song;
    unsigned position = 0;
    BenchGuiUpdate updater(player, [&position](unsigned* tick) {
        *tick = position;
        return true;
    });
    updater.SetData(song.log, song.timeline, TestSong::kTicksPerQuarter);

    bool second = false;
    for (auto _ : state) {
        second = !second;
        position = second ? 2 * TestSong::kBar : TestSong::kBar;
        player.GetUserControls().SetTempoScale(second ? 1.1 : 1.0);
        player.GetUserControls().SetTransposition(second ? 1 : 0);
        updater.AddFutureStatusFlowControl("Vamp", 1, position);
        updater.RunPass_();
    }
    state.SetLabel("target: under 50 us a pass");
}

BENCHMARK(OnePassWithEveryItemChanged)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
