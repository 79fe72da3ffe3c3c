#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into the Qt signal `Received`, emitted by the event loop of the
// thread that made the object. The handler only writes the signal's number into a pipe whose read
// end a socket notifier watches. Once one of them has come, the next one ends the process at once
// by its default action. A signal ignored when the object is made (as under nohup) stays ignored.
//
// One object at a time; deleting it puts the earlier handlers back. Made and deleted on the GUI
// thread, after the Qt application and before it ends.

#include <QObject>

#include <array>
#include <memory>

#include <signal.h>

class QSocketNotifier;

namespace vesk::qt {

class QuitSignals : public QObject {
    Q_OBJECT

public:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

    // Throws std::system_error when the pipe cannot be made, std::logic_error when another
    // object lives.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::array<bool, kSignals.size()> installed_{};
};

} // namespace vesk::qt
