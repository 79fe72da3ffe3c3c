#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>

#include "gui_update.h"

// The playback position a test reports to the GUI updater, with a count of the reads.
class TestPosition {
public:
    void Report(unsigned tick)
    {
        std::lock_guard lock(mutex_);
        tick_ = tick;
    }

    void ReportNone()
    {
        std::lock_guard lock(mutex_);
        tick_.reset();
    }

    gui::GuiUpdate::PositionSource Source()
    {
        return [this](unsigned* tick) { return Read_(tick); };
    }

    size_t Reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

    // True once the position has been read count times in all, false at the timeout.
    bool WaitForReads(size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        return read_.wait_for(lock, timeout, [&] { return reads_ >= count; });
    }

private:
    bool Read_(unsigned* tick)
    {
        std::lock_guard lock(mutex_);
        ++reads_;
        read_.notify_all();
        if (!tick_)
            return false;
        *tick = *tick_;
        return true;
    }

    mutable std::mutex mutex_;
    std::condition_variable read_;
    std::optional<unsigned> tick_;
    size_t reads_ = 0;
};
