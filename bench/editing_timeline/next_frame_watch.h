#pragma once

#include <QObject>

#include <chrono>
#include <memory>

class QQuickWindow;

namespace vesk::bench {

// Watches a window for its next frame as the user gets it: the update tick that the window's own
// update request brings (a tick sent by hand would leave that request to draw a second frame
// behind it), and the swap of the frame whose scene was taken after that tick, on whichever
// thread renders it: the GUI thread in the basic and software loops, the render thread in the
// threaded loop, which goes on drawing after the GUI thread's part of the frame. Times count from
// the watch's making.
class NextFrameWatch : public QObject {
public:
    explicit NextFrameWatch(QQuickWindow& window);
    ~NextFrameWatch() override;
    NextFrameWatch(const NextFrameWatch&) = delete;
    NextFrameWatch& operator=(const NextFrameWatch&) = delete;

    // Asks the window for a frame and runs the event loop until that frame is swapped; throws when
    // none is swapped within two seconds.
    void WaitForSwap();
    std::chrono::nanoseconds Elapsed() const;
    // When the frame's update tick was delivered, and when its buffers were swapped.
    std::chrono::nanoseconds Tick() const;
    std::chrono::nanoseconds Swap() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Stamps;

    QQuickWindow& window_;
    // Shared with the slots that run on the render thread.
    std::shared_ptr<Stamps> stamps_;
    QMetaObject::Connection synced_;
    QMetaObject::Connection swapped_;
    bool waiting_ = false;
};

} // namespace vesk::bench
