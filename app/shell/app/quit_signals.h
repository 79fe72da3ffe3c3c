#pragma once

// The quit signals SIGTERM, SIGINT and SIGHUP, taken by one thread of their own. BlockQuitSignals,
// called before anything starts a thread (the application object's first step), blocks them, so
// every thread started later inherits the block and none of them is interrupted. The thread of a
// QuitSignals object then takes them: the first one becomes the Qt signal `Received`, emitted by
// the event loop of the thread that made the object; a later one ends the process once the output
// is silent (`Silenced`), with the status given there, or one second after it came by the
// signal's default action, even while the event loop is busy. A signal ignored when they are
// blocked (as under nohup) stays ignored.
//
// One object at a time; made and deleted on the GUI thread.

#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <signal.h>

namespace vesk::qt {

// Blocks the quit signals not ignored now in the calling thread. Children forked later have them
// unblocked again. Call it before anything starts a thread.
void BlockQuitSignals();

class QuitSignals : public QObject {
    Q_OBJECT

public:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

    // Throws std::logic_error when a quit signal that is not ignored is not blocked in the calling
    // thread or another object lives, std::system_error when the signals cannot be watched.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The output is silent (its last messages sent and drained) and the program ends with this
    // status: a second signal, come or to come, ends the process with it at once.
    void Silenced(int exitStatus);

signals:
    void Received(int signalNumber);

private slots:
    void EmitReceived();

private:
    void Watch();
    [[noreturn]] void EndOnSecondSignal(int signalNumber);

    int signalFd_ = -1;
    int stopFd_ = -1;
    std::mutex mutex_;
    std::condition_variable silenced_;
    std::optional<int> exitStatus_;
    // Handed from the watcher to the object's thread.
    std::atomic<int> firstSignal_{0};
    std::thread watcher_;
};

} // namespace vesk::qt
