#pragma once

#include <QGuiApplication>

#include <exception>
#include <functional>

namespace vesk::qt {

// The Qt application with the program's last guard: a standard exception that reaches event
// delivery is handed to the failure handler, and the event loop ends with status 1. Qt carries
// no exception through its event loop, so nothing is let through.
class GuardedApplication : public QGuiApplication {
    Q_OBJECT

public:
    using FailureHandler = std::function<void(const std::exception&)>;

    GuardedApplication(int& argc, char** argv);

    // Returns the handler it replaces.
    FailureHandler SetFailureHandler(FailureHandler handler);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    FailureHandler failureHandler_;
};

} // namespace vesk::qt
