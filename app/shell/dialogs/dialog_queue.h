#pragma once

// The main window's one message dialog. A new dialog replaces the one on screen (which goes at
// once), except during start-up: until the event loop runs and the dialogs raised so far have
// been closed, a dialog raised while another is open waits and is shown when that one closes.
// A dialog kept hidden by its "show again" choice replaces nothing. GUI thread only.

#include <QObject>

#include <deque>
#include <memory>

namespace vesk::qt {

class DialogController;

class DialogQueue : public QObject {
    Q_OBJECT

public:
    DialogQueue();
    ~DialogQueue() override;

    void Show(std::unique_ptr<DialogController> dialog);

    // The dialog on screen or last shown; null before the first.
    DialogController* Current() const;
    std::size_t PendingCount() const;

private slots:
    void StartUpLoopRunning_();
    void DialogVisibilityChanged_();

private:
    bool CurrentOnScreen() const;
    void MakeCurrent(std::unique_ptr<DialogController> dialog);
    void EndStartUpWhenIdle();

    std::unique_ptr<DialogController> current_;
    std::deque<std::unique_ptr<DialogController>> pending_;
    bool startingUp_ = true;
    bool loopRunning_ = false;
};

} // namespace vesk::qt
