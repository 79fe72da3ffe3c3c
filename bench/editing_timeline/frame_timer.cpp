/*
 * Turns the stamps of a NextFrameWatch into milliseconds, gathers them over the run and boils them
 * down to benchmark counters. A timed step ends in Record, which adds one entry to each of the
 * change, frame and total lists; TimeFloor fills a list of its own. Report only reads these lists,
 * so it belongs after the last step.
 */
#include "frame_timer.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vesk::bench {

namespace {

// The value that `fraction` of the values do not exceed.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    // Rounds to the nearest rank and does not interpolate: of 200 values the 95th percentile has
    // rank 0.95 * 199 + 0.5, cut to 189, and the median rank 100, the upper of the middle two.
    const auto rank = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + rank, values.end());
    return values[static_cast<size_t>(rank)];
}

double Median(std::vector<double> values)
{
    return Percentile(std::move(values), 0.5);
}

double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

} // namespace

double FrameTimer::Milliseconds(std::chrono::nanoseconds time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

FrameTimer::FrameTimer(QQuickWindow& window)
    : window_(window)
{
}

void FrameTimer::SettlePostedEvents()
{
    QCoreApplication::sendPostedEvents();
    // With no event loop running, the plain call above leaves deferred deletes queued, so they are
    // asked for by type. They come second because the queued calls may add more of them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FrameTimer::TimeFloor()
{
    // The software backend draws only what changed, so there the content fades by a hair and back;
    // the default renderer draws the whole window in every frame.
    const bool drawsOnlyChanges =
        window_.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    QQuickItem* content = window_.contentItem();
    for (const double opacity : {0.999, 1.0}) {
        NextFrameWatch frame(window_);
        if (drawsOnlyChanges)
            content->setOpacity(opacity);
        frame.WaitForSwap();
        floorMs_.push_back(Milliseconds(frame.Swap() - frame.Tick()));
    }
}

void FrameTimer::Record(benchmark::State& state, std::chrono::nanoseconds change, const NextFrameWatch& frame)
{
    changeMs_.push_back(Milliseconds(change));
    frameMs_.push_back(Milliseconds(frame.Swap() - frame.Tick()));
    // The total also holds the wait for the tick: with the change done at 3 ms, the tick at 10 and
    // the swap at 14, the lists get 3, 4 and 14.
    totalMs_.push_back(Milliseconds(frame.Swap()));
    state.SetIterationTime(std::chrono::duration<double>(frame.Swap()).count());
}

void FrameTimer::Report(benchmark::State& state) const
{
    state.counters["median_ms"] = Median(totalMs_);
    state.counters["p95_ms"] = Percentile(totalMs_, 0.95);
    state.counters["worst_ms"] = Worst(totalMs_);
    state.counters["change_median_ms"] = Median(changeMs_);
    state.counters["frame_median_ms"] = Median(frameMs_);
    state.counters["change_worst_ms"] = Worst(changeMs_);
    state.counters["frame_worst_ms"] = Worst(frameMs_);
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        state.counters["load_1min"] = load;
    if (floorMs_.empty())
        return;
    const double floor = Median(floorMs_);
    state.counters["floor_frame_median_ms"] = floor;
    state.counters["median_x_floor"] = floor > 0 ? Median(totalMs_) / floor : 0.0;
    state.counters["p95_x_floor"] = floor > 0 ? Percentile(totalMs_, 0.95) / floor : 0.0;
}

} // namespace vesk::bench
