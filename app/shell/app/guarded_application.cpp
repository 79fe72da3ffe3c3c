/*
 * Delivers Qt events under a catch: a standard exception from an event goes to the failure
 * handler, or to standard error if none is set, and the application then ends with code 1.
 */
#include "app/guarded_application.h"

#include <iostream>
#include <utility>

namespace vesk::qt {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QGuiApplication(argc, argv)
{
}

// Returns the previous handler, so that a caller can put it back.
GuardedApplication::FailureHandler GuardedApplication::SetFailureHandler(FailureHandler handler)
{
    return std::exchange(failureHandler_, std::move(handler));
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        try {
            if (failureHandler_)
                failureHandler_(e);
            else
                std::cerr << e.what() << '\n';
        } catch (...) {
            // A failure of the handler itself stops here, so the exit below is still reached.
            std::cerr << "The error log could not be written.\n";
        }
        // This only asks the event loop to stop and then returns, so the event still needs a
        // result.
        exit(1);
        return false;
    }
}

} // namespace vesk::qt
