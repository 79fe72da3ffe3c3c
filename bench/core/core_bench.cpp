// Timings of the core library on the synthetic show. Targets: show-data load < 300 ms, change-log
// load and save < 50 ms each, one edit plus undo < 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "platform_testing/temp_folder.h"
#include "synthetic_show.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/beat_ticks.h"
#include "vesk_core/change_log.h"
#include "vesk_core/editor.h"
#include "vesk_core/show_data.h"

namespace {

// The synthetic show written once into a temporary folder.
struct WrittenShow {
    vesk::fixtures::TempFolder folder;
    vesk::fixtures::ShowFiles files;

    WrittenShow() { files = bench::SyntheticShow().WriteTo(folder.Path()); }

    static const WrittenShow& Get()
    {
        static const WrittenShow show;
        return show;
    }
};

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The load reads its songs on a thread pool: Time is the wall time a load takes, CPU the time of
// all the process's threads, and cores_busy their ratio.
void BM_ShowDataLoad(benchmark::State& state)
{
    const auto& path = WrittenShow::Get().files.showData;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        vesk_midi::ShowData show(path);
        benchmark::DoNotOptimize(show.GetSongs().data());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["cores_busy"] = wall > 0 ? (ProcessCpuSeconds() - cpuStart) / wall : 0.0;
}
BENCHMARK(BM_ShowDataLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ChangeLogLoad(benchmark::State& state)
{
    const auto& path = WrittenShow::Get().files.logData;
    for (auto _ : state) {
        CL::ChangeLog log(path);
        benchmark::DoNotOptimize(log.GetSongLogs().size());
    }
}
BENCHMARK(BM_ChangeLogLoad)->Unit(benchmark::kMillisecond);

void BM_ChangeLogSave(benchmark::State& state)
{
    CL::ChangeLog log(WrittenShow::Get().files.logData);
    vesk::fixtures::TempFolder out;
    for (auto _ : state)
        benchmark::DoNotOptimize(log.Save(out.Path()));
}
BENCHMARK(BM_ChangeLogSave)->Unit(benchmark::kMillisecond);

// Adds a marker to a song of the full change log and undoes it. Argument 0: the editor picks the
// id, as for a tool's new edit; 1: the id is given.
void BM_EditorAddAndUndo(benchmark::State& state)
{
    const auto& files = WrittenShow::Get().files;
    const vesk_midi::ShowData show(files.showData);
    CreateChangeLog(files.logData);
    CL::Editor editor(show);
    editor.SelectSongLogForEditing("20");
    const CL::Marker marker(960, "Bench", state.range(0) ? "BENCH1" : "");
    for (auto _ : state) {
        editor.AddEvent(marker);
        benchmark::DoNotOptimize(editor.Undo());
    }
    SetActiveChangeLogForTesting(nullptr);
}
BENCHMARK(BM_EditorAddAndUndo)->ArgName("id_given")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CreateBeatTicksLongestSong(benchmark::State& state)
{
    const auto& files = WrittenShow::Get().files;
    const vesk_midi::ShowData show(files.showData);
    const CL::ChangeLog log(files.logData);
    const auto& song = show.GetSongData(bench::kLongestSong);
    const auto& timeline = song.GetTimeline();
    const auto& clicks = log.GetSongLog(bench::kLongestSong).GetClicks();
    for (auto _ : state) {
        auto ticks = CreateBeatTicks(timeline.GetBarsBeats(), clicks, timeline.GetMeters(), timeline.length,
                                     song.GetTicksPerQuarter());
        benchmark::DoNotOptimize(ticks.size());
    }
}
BENCHMARK(BM_CreateBeatTicksLongestSong)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
