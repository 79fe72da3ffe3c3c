#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

class QQuickWindow;

namespace vesk::qt {

// Holds a window's frames at least `period` apart while the window's bool property `whileShown`
// is true: an update asked for sooner waits for the rest of the period, and updates asked for
// meanwhile are drawn in that one frame. Two sources that each change the window at that pace
// (the player's reports and the Continue button's pulsing glow) then cost no more frames than one.
class FramePacer : public QObject {
public:
    FramePacer(QQuickWindow* window, const char* whileShown, std::chrono::milliseconds period);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQuickWindow* window_;
    const QByteArray whileShown_;
    const qint64 periodMs_;
    QElapsedTimer sinceFrame_;
    QTimer deferred_;
};

} // namespace vesk::qt
