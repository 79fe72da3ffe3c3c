/*
 * Keeps one current dialog and, during start-up, a first-in, first-out queue behind it. Show
 * either queues a dialog or makes it current; when the current one closes, its visibility signal
 * brings up the next. Once the event loop runs, nothing waits and nothing is on screen,
 * startingUp_ turns false for good, and later dialogs replace the current one directly.
 */
#include "dialogs/dialog_queue.h"

#include "dialogs/dialog_controller.h"

#include <QTimer>
#include <QWindow>

namespace vesk::qt {

DialogQueue::DialogQueue()
{
    // A zero timer fires only when events are processed, which marks the loop as running.
    QTimer::singleShot(0, this, &DialogQueue::StartUpLoopRunning_);
}

DialogQueue::~DialogQueue() = default;

void DialogQueue::Show(std::unique_ptr<DialogController> dialog)
{
    if (!dialog || !dialog->IsShown())
        return;
    if (startingUp_ && CurrentOnScreen()) {
        // The dialog made itself visible in its constructor, so it is hidden again until its turn.
        dialog->SetVisible(false);
        pending_.push_back(std::move(dialog));
        return;
    }
    MakeCurrent(std::move(dialog));
}

DialogController* DialogQueue::Current() const
{
    return current_.get();
}

std::size_t DialogQueue::PendingCount() const
{
    return pending_.size();
}

bool DialogQueue::CurrentOnScreen() const
{
    QObject* window = current_ ? current_->GetQmlObject() : nullptr;
    return window && window->property("visible").toBool();
}

void DialogQueue::MakeCurrent(std::unique_ptr<DialogController> dialog)
{
    if (current_ && current_->GetQmlObject())
        current_->SetVisible(false);
    current_ = std::move(dialog);
    if (QObject* window = current_->GetQmlObject()) {
        // Queued: the window is never deleted inside its own signal.
        connect(qobject_cast<QWindow*>(window), &QWindow::visibleChanged, this,
                &DialogQueue::DialogVisibilityChanged_, Qt::QueuedConnection);
    }
}

void DialogQueue::StartUpLoopRunning_()
{
    loopRunning_ = true;
    EndStartUpWhenIdle();
}

void DialogQueue::DialogVisibilityChanged_()
{
    try {
        // Opening a dialog also signals a change, and a queued notice may arrive after a
        // replacement; neither may advance the queue.
        if (CurrentOnScreen())
            return;
        if (!pending_.empty()) {
            std::unique_ptr<DialogController> next = std::move(pending_.front());
            pending_.pop_front();
            next->SetVisible(true);
            MakeCurrent(std::move(next));
            return;
        }
        EndStartUpWhenIdle();
    } catch (const std::exception& e) {
        qWarning("Message dialog not shown: %s", e.what());
    }
}

void DialogQueue::EndStartUpWhenIdle()
{
    if (loopRunning_ && pending_.empty() && !CurrentOnScreen())
        startingUp_ = false;
}

} // namespace vesk::qt
