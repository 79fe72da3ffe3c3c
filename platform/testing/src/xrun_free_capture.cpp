/*
 * Repeats or abandons audio captures that an xrun may have spoiled, so that a scenario is judged
 * on an undisturbed run.
 */
#include "platform_testing/xrun_free_capture.h"

#include <algorithm>
#include <iostream>

#include "platform_testing/wait_until.h"

namespace vesk::fixtures {

bool XrunSince(const JackCapture& capture, std::chrono::steady_clock::time_point since)
{
    // An xrun whose time was not kept counts as a late one.
    const std::vector<std::chrono::steady_clock::time_point> times = capture.XrunTimes();
    // The count is read after the times, so an xrun arriving between the two reads is treated as
    // late, not missed.
    return capture.Xruns() > static_cast<int>(times.size()) ||
           std::any_of(times.begin(), times.end(), [since](auto time) { return time >= since; });
}

std::optional<CaptureRun> CaptureWithoutXrun(int attempts, size_t capacity,
                                             const std::function<ScenarioVerdict(JackCapture&)>& scenario)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // A new capture for each attempt leaves earlier messages and xruns behind.
        JackCapture capture("capture", capacity);
        // A capture that is not running ends the attempts with a default result. An empty optional
        // means that no attempt got through without an xrun.
        if (!capture.Running())
            return CaptureRun{};
        const ScenarioVerdict verdict = scenario(capture);
        // Xruns before the scenario's playing began do not spoil the run.
        if (!XrunSince(capture, verdict.playedFrom))
            return CaptureRun{verdict.completed, capture.Messages()};
        std::cerr << "Run " << attempt + 1 << " of " << attempts << " met an xrun while it played.\n";
    }
    return std::nullopt;
}

bool WaitWithoutXrun(const JackCapture& capture, const std::function<bool()>& condition,
                     std::chrono::milliseconds timeout)
{
    // An xrun ends the wait early, and the second check turns that into false.
    return WaitUntil([&] { return condition() || capture.Xruns() > 0; }, timeout) && capture.Xruns() == 0;
}

} // namespace vesk::fixtures
