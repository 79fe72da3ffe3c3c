#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform_testing/jack_capture.h"

namespace vesk::fixtures {

// What a scenario played into a capture says of itself.
struct ScenarioVerdict {
    // Not explicit: a scenario may return whether it completed.
    ScenarioVerdict(bool completed, std::chrono::steady_clock::time_point playedFrom = {})
        : completed(completed)
        , playedFrom(playedFrom)
    {
    }

    // Everything it waited for came.
    bool completed;
    // Nothing it checks was on its way before this moment (the capture's start unless told).
    std::chrono::steady_clock::time_point playedFrom;
};

// A run played into a fresh JACK capture that the server ran without an xrun while it played.
struct CaptureRun {
    bool completed = false;
    std::vector<JackCapture::Message> messages;
};

// JACK drops or delays what a period carried when the server runs it late (an xrun), as the dummy
// server does now and then on a loaded machine: a run that saw one while it played is taken again,
// `attempts` times at most. The scenario plays into a fresh capture of that room and returns its
// verdict; it is not called when no capture client can be made (the run is then not completed).
// None when every run saw an xrun.
std::optional<CaptureRun> CaptureWithoutXrun(int attempts, size_t capacity,
                                             const std::function<ScenarioVerdict(JackCapture&)>& scenario);

// Whether the server reported an xrun at or after the moment.
bool XrunSince(const JackCapture& capture, std::chrono::steady_clock::time_point since);

// Waits until the condition holds; false at once when the server reports an xrun, after which
// what the condition waits for may never come, or when the timeout has passed.
bool WaitWithoutXrun(const JackCapture& capture, const std::function<bool()>& condition,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace vesk::fixtures
