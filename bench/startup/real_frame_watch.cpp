/*
 * Finds the first swapped frame that really contains a song, and reports it once. Three latches
 * follow a frame through its stages: the GUI thread sees the song in the items, the scene is
 * synchronized with it, and that scene is swapped. Each stage needs the one before, so a frame
 * already under way when the song appears is not taken for the real one.
 */
#include "real_frame_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <utility>

namespace startup_bench {

namespace {

const QString kMainWindowTitle = QStringLiteral("Quenta - ");

} // namespace

int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

RealFrameWatch::RealFrameWatch(OnFrame onFrame)
    : onFrame_(std::move(onFrame))
{
}

void RealFrameWatch::WatchApplication()
{
    qApp->installEventFilter(this);
}

bool RealFrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QQuickWindow*>(watched);
    // Expose events can repeat; Watch ignores all but the first. Returning false below lets the
    // event continue to its window.
    if (event->type() == QEvent::Expose && window != nullptr && window->title().startsWith(kMainWindowTitle))
        Watch(window);
    return false;
}

void RealFrameWatch::Watch(QQuickWindow* window)
{
    if (watching_)
        return;
    watching_ = true;
    // The scene of a frame is taken after its afterAnimating, on the thread that renders it, and
    // swapped there after it is drawn.
    connect(window, &QQuickWindow::afterAnimating, this, [this, window] {
        if (!songShown_ && ShowsSong(window))
            songShown_ = true;
    });
    // Direct, so that the latch is set during the synchronization itself; a queued call could run
    // after the swap it has to precede.
    connect(
        window, &QQuickWindow::afterSynchronizing, this,
        [this] {
            if (songShown_)
                songSynced_ = true;
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, window] {
            // The exchange is reached only once a synced song exists, so earlier empty frames do
            // not use up the single report.
            if (songSynced_ && !reported_.exchange(true))
                onFrame_(window, SteadyNs());
        },
        Qt::DirectConnection);
}

bool RealFrameWatch::ShowsSong(QQuickWindow* window)
{
    // Lookups are repeated on later frames until the items exist, then the pointers are kept to
    // avoid searching the tree again.
    if (banner_ == nullptr)
        banner_ = window->findChild<QObject*>(QStringLiteral("statusBanner"));
    if (bars_ == nullptr)
        bars_ = window->findChild<QQuickItem*>(QStringLiteral("barsRegion"));
    if (banner_ == nullptr || bars_ == nullptr || banner_->property("songTitle").toString().isEmpty())
        return false;
    const QList<QQuickItem*> lines = bars_->childItems();
    return std::any_of(lines.begin(), lines.end(), [](const QQuickItem* line) {
        // Compares only the start, because Qt appends a generated suffix to the class names of
        // QML-defined types.
        return line->isVisible() &&
               QString::fromLatin1(line->metaObject()->className()).startsWith("TimeBar");
    });
}

} // namespace startup_bench
