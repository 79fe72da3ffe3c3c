/*
 * Times one GetBarsBeats call per iteration on a long song that carries 100 click edits.
 */
#include <benchmark/benchmark.h>

#include "player_core_testing/show_folder_fixture.h"
#include "vesk_core/events.h"

namespace {

constexpr uint32_t kBars = 400;
constexpr uint32_t kBarTicks = 4 * 480;

// One song of 400 bars in 4/4 with an eighth-note click edit over two beats of every fourth bar.
vesk::fixtures::ShowBuilder LongSongWithClicks()
{
    vesk::fixtures::ShowBuilder builder("Customer", "Show");
    auto& song = builder.AddSong("1", "Long").Meter(0, 4, 4).Tempo(0, 120).Bars(kBars);
    for (uint32_t bar = 0; bar < kBars; bar += 4) {
        // The edit starts on the bar's second beat: bar 4 gives 4 * 1920 + 480 = 8160, and its
        // end, 9120, falls on the fourth.
        const uint32_t start = bar * kBarTicks + 480;
        song.Event(CL::Click(start, start + 960, "c" + std::to_string(bar), 4));
    }
    return builder;
}

void BM_GetBarsBeatsWithClickEdits(benchmark::State& state)
{
    // Built before the loop, so setting up the show stays out of the timing.
    vesk::fixtures::FacadeFixture fixture(LongSongWithClicks());
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.Facade().GetBarsBeats("1", true));
}
BENCHMARK(BM_GetBarsBeatsWithClickEdits)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
