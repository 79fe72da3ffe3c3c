#pragma once

#include <QByteArray>
#include <QQmlEngine>

#include "platform_testing/temp_folder.h"

namespace vesk::shell_test {

// The QML engine a test opens the main window with, the QML modules linked in importable. For its
// life the data folder of the standard paths is a temporary folder of its own.
class WindowEngine {
public:
    WindowEngine();
    ~WindowEngine();
    WindowEngine(const WindowEngine&) = delete;
    WindowEngine& operator=(const WindowEngine&) = delete;

    QQmlEngine* Get() { return &engine_; }

private:
    const QByteArray previousDataHome_;
    fixtures::TempFolder dataHome_;
    QQmlEngine engine_;
};

} // namespace vesk::shell_test
