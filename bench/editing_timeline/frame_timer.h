#pragma once

#include <chrono>
#include <vector>

#include "next_frame_watch.h"

class QQuickWindow;

namespace benchmark {
class State;
}

namespace vesk::bench {

// Times one step as the user sees it, from the start of the change to the swap of the window's
// next frame: the change itself with the posted events it leaves (queued calls, deferred deletes)
// on the GUI thread, the wait for the frame's update tick, then the frame from that tick to the
// swap of its buffers (see NextFrameWatch). Keeps every step's times and reports the whole step's
// median, 95th percentile and worst, the change's and the frame's median and worst as counters,
// with the 1-minute load average at the end; when floor frames were timed, also their median and
// the steps' median and 95th percentile as ratios of it.
class FrameTimer {
public:
    explicit FrameTimer(QQuickWindow& window);

    // Runs `change`, waits for the next frame, records both and sets the iteration's time.
    template <class Change>
    void Time(benchmark::State& state, Change change)
    {
        NextFrameWatch frame(window_);
        change();
        SettlePostedEvents();
        const std::chrono::nanoseconds changed = frame.Elapsed();
        frame.WaitForSwap();
        Record(state, changed, frame);
    }
    // Renders a frame untimed: the window's first paint after loading is no step of the user's.
    void Warm() { NextFrameWatch(window_).WaitForSwap(); }
    // Runs `change` with its posted events and its frame, untimed: a step that only sets up the next.
    template <class Change>
    void Untimed(Change change)
    {
        NextFrameWatch frame(window_);
        change();
        SettlePostedEvents();
        frame.WaitForSwap();
    }
    // Times the floor of a step twice: a frame, from its update tick to its swap, that draws the
    // whole window again with nothing else changed (on the software backend the window's content
    // fades by a hair, then back).
    void TimeFloor();
    void Report(benchmark::State& state) const;

private:
    static void SettlePostedEvents();
    void Record(benchmark::State& state, std::chrono::nanoseconds change, const NextFrameWatch& frame);
    static double Milliseconds(std::chrono::nanoseconds time);

    QQuickWindow& window_;
    std::vector<double> changeMs_;
    std::vector<double> frameMs_;
    std::vector<double> totalMs_;
    std::vector<double> floorMs_;
};

} // namespace vesk::bench
