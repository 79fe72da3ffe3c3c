/*
 * Takes a session from a running program to one open window; each step needs the one before it,
 * and the first failure is reported once through `fail`.
 */
#include "session_steps.h"

#include <QQuickWindow>
#include <QTest>

#include <string>

#include "window_driver.h"

namespace screenshots {

MenuWindow OpenFromMenu(const char* menuSignal, const QString& title, const FailFunction& fail)
{
    QQuickWindow* mainWindow = window_driver::FindWindow(QStringLiteral("Quenta - "));
    if (mainWindow == nullptr || !QTest::qWaitForWindowExposed(mainWindow)) {
        fail("no main window");
        return {};
    }
    if (!window_driver::DismissMessages()) {
        fail("a start-up message stays on screen");
        return {};
    }
    QQuickWindow* window = window_driver::OpenFromMenu(mainWindow, menuSignal, title);
    if (window == nullptr) {
        // The joined string lives only until `fail` returns, so a callback must not keep the
        // pointer.
        fail(("the menu's " + std::string(menuSignal) + " opens no window " + title.toStdString()).c_str());
        return {};
    }
    return {mainWindow, window};
}

} // namespace screenshots
