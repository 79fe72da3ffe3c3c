/*
 * Filters the window's update requests: one that comes too soon is swallowed, and a single-shot
 * timer asks again once the rest of the period is over, so with a 33 ms period a request made 10
 * ms after the last frame waits 23 ms.
 */
#include "main_window/frame_pacer.h"

#include <QEvent>
#include <QQuickWindow>

namespace vesk::qt {

FramePacer::FramePacer(QQuickWindow* window, const char* whileShown, std::chrono::milliseconds period)
    : QObject(window)
    , window_(window)
    , whileShown_(whileShown)
    , periodMs_(period.count())
{
    deferred_.setSingleShot(true);
    deferred_.setTimerType(Qt::PreciseTimer);
    connect(&deferred_, &QTimer::timeout, window_, &QWindow::requestUpdate);
    window_->installEventFilter(this);
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::UpdateRequest)
        return false;
    if (!window_->property(whileShown_.constData()).toBool()) {
        // The first frame after the property turns true then passes without a wait.
        sinceFrame_.invalidate();
        return false;
    }
    const qint64 leftMs = sinceFrame_.isValid() ? periodMs_ - sinceFrame_.elapsed() : 0;
    if (leftMs > 0) {
        if (!deferred_.isActive())
            deferred_.start(static_cast<int>(leftMs));
        return true;
    }
    sinceFrame_.start();
    return false;
}

} // namespace vesk::qt
