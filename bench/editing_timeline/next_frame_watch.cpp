/*
 * Stamps one frame in three stages, each open only after the one before: the update tick seen by
 * the event filter, the scene's synchronizing, then the swap. WaitForSwap starts the chain and
 * sleeps in an event loop until the swap stamp is set. The stamps are not reset, so a watch serves
 * one frame.
 */
#include "next_frame_watch.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <stdexcept>

namespace vesk::bench {

namespace {

constexpr int kSwapPatienceMs = 2000;

} // namespace

struct NextFrameWatch::Stamps {
    QElapsedTimer clock;
    // Atomic because the GUI thread and the render thread both use the stamps; -1 means not
    // reached yet.
    std::atomic<int64_t> tickNs{-1};
    std::atomic<bool> synced{false};
    std::atomic<int64_t> swapNs{-1};

    int64_t Now() const { return clock.nsecsElapsed(); }
};

NextFrameWatch::NextFrameWatch(QQuickWindow& window)
    : window_(window)
    , stamps_(std::make_shared<Stamps>())
{
    stamps_->clock.start();
    // The slots hold the stamps, not the watch, so one still running on the render thread while
    // the watch is destroyed keeps valid memory.
    const std::shared_ptr<Stamps> stamps = stamps_;
    synced_ = connect(
        &window_, &QQuickWindow::afterSynchronizing, &window_,
        [stamps] {
            if (stamps->tickNs >= 0)
                stamps->synced = true;
        },
        Qt::DirectConnection);
    swapped_ = connect(
        &window_, &QQuickWindow::frameSwapped, &window_,
        [stamps] {
            // A frame synchronized before the tick may still be swapped after it; the flag keeps
            // that swap out.
            if (stamps->synced && stamps->swapNs < 0)
                stamps->swapNs = stamps->Now();
        },
        Qt::DirectConnection);
    window_.installEventFilter(this);
}

NextFrameWatch::~NextFrameWatch()
{
    window_.removeEventFilter(this);
    disconnect(synced_);
    disconnect(swapped_);
}

bool NextFrameWatch::eventFilter(QObject*, QEvent* event)
{
    if (waiting_ && event->type() == QEvent::UpdateRequest && stamps_->tickNs < 0)
        stamps_->tickNs = stamps_->Now();
    return false;
}

void NextFrameWatch::WaitForSwap()
{
    QEventLoop wait;
    const QMetaObject::Connection wake =
        connect(&window_, &QQuickWindow::frameSwapped, &wait, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(kSwapPatienceMs, &wait, &QEventLoop::quit);
    QElapsedTimer patience;
    patience.start();
    waiting_ = true;
    window_.update();
    // An earlier frame's swap also quits the loop, so the stamp decides whether to wait on.
    while (stamps_->swapNs < 0 && patience.elapsed() < kSwapPatienceMs)
        wait.exec();
    waiting_ = false;
    disconnect(wake);
    if (stamps_->swapNs < 0)
        throw std::runtime_error("the window rendered no frame");
}

std::chrono::nanoseconds NextFrameWatch::Elapsed() const
{
    return std::chrono::nanoseconds(stamps_->Now());
}

std::chrono::nanoseconds NextFrameWatch::Tick() const
{
    return std::chrono::nanoseconds(stamps_->tickNs.load());
}

std::chrono::nanoseconds NextFrameWatch::Swap() const
{
    return std::chrono::nanoseconds(stamps_->swapNs.load());
}

} // namespace vesk::bench
