#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>

class QQuickItem;
class QQuickWindow;

namespace startup_bench {

// The steady clock's reading in nanoseconds, comparable between processes.
int64_t SteadyNs();

// Watches the main window for its first real frame: the first frame whose scene was taken after
// the status banner showed a song's title and the timeline its bars. Calls `onFrame` once, on the
// thread that swapped that frame, with the moment of the swap.
class RealFrameWatch : public QObject {
public:
    using OnFrame = std::function<void(QQuickWindow* window, int64_t swappedNs)>;

    explicit RealFrameWatch(OnFrame onFrame);
    // Watches the first main window the application exposes.
    void WatchApplication();
    void Watch(QQuickWindow* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ShowsSong(QQuickWindow* window);

    OnFrame onFrame_;
    bool watching_ = false;
    QObject* banner_ = nullptr;
    QQuickItem* bars_ = nullptr;
    // Set on the GUI thread before the scene is taken, read where it is taken and swapped.
    std::atomic<bool> songShown_{false};
    std::atomic<bool> songSynced_{false};
    std::atomic<bool> reported_{false};
};

} // namespace startup_bench
