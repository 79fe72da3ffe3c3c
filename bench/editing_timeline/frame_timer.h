#pragma once

#include <QElapsedTimer>

#include <chrono>
#include <vector>

class QQuickWindow;

namespace benchmark {
class State;
}

namespace vesk::bench {

// Times one step of the GUI thread as the user sees it: the change itself with the posted events
// it leaves (queued calls, deferred deletes), then the window's next frame from polish to flush.
// The wait for the frame's update tick is not counted. Keeps every step's times and reports
// their median, 95th percentile and worst as counters; when floor frames were timed, also their median and
// the steps' ratio to it.
class FrameTimer {
public:
    explicit FrameTimer(QQuickWindow& window);

    // Runs `change`, waits for the next frame, records both and sets the iteration's time.
    template <class Change>
    void Time(benchmark::State& state, Change change)
    {
        QElapsedTimer clock;
        clock.start();
        change();
        SettlePostedEvents();
        const std::chrono::nanoseconds changed(clock.nsecsElapsed());
        Record(state, changed, NextFrame());
    }
    // Renders a frame untimed: the window's first paint after loading is no step of the user's.
    void Warm() { NextFrame(); }
    // Runs `change` with its posted events and its frame, untimed: a step that only sets up the next.
    template <class Change>
    void Untimed(Change change)
    {
        change();
        SettlePostedEvents();
        NextFrame();
    }
    // Times the floor of a step twice: a frame that draws the whole window again with nothing
    // else changed (the window's content fades by a hair, then back).
    void TimeFloor();
    void Report(benchmark::State& state) const;

private:
    static void SettlePostedEvents();
    std::chrono::nanoseconds NextFrame();
    void Record(benchmark::State& state, std::chrono::nanoseconds change, std::chrono::nanoseconds frame);
    static double Milliseconds(std::chrono::nanoseconds time);

    QQuickWindow& window_;
    std::vector<double> changeMs_;
    std::vector<double> frameMs_;
    std::vector<double> totalMs_;
    std::vector<double> floorMs_;
};

} // namespace vesk::bench
