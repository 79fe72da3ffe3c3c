/*
 * Stamps timer beats between Start and Stop, then turns neighbouring stamps into sorted gaps, the
 * order Percentile needs to pick by rank.
 */
#include "heartbeat.h"

#include <algorithm>
#include <cmath>

namespace vesk::bench {

namespace {

constexpr int kBeatMs = 10;

} // namespace

Heartbeat::Heartbeat()
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kBeatMs);
    connect(&timer_, &QTimer::timeout, this, [this] { beatsNs_.push_back(clock_.nsecsElapsed()); });
}

void Heartbeat::Start()
{
    beatsNs_.clear();
    beatsNs_.reserve(1 << 16);
    clock_.start();
    // A stamp at zero makes the wait for the first beat a gap too.
    beatsNs_.push_back(0);
    timer_.start();
}

void Heartbeat::Stop()
{
    timer_.stop();
    // Closes the last gap, so a stall that no beat followed still counts.
    beatsNs_.push_back(clock_.nsecsElapsed());
}

std::vector<double> Heartbeat::SortedGapsMs() const
{
    std::vector<double> gaps;
    for (size_t i = 1; i < beatsNs_.size(); ++i)
        gaps.push_back((beatsNs_[i] - beatsNs_[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

double Percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0.0;
    // Nearest rank: 0.5 of 5 values gives ceil(2.5) - 1, index 2.
    const auto index = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace vesk::bench
