#include "osc_windows_session.h"

#include <QQuickWindow>
#include <QTest>

#include "window_driver.h"

namespace screenshots {

void RunOscWindowsSession(const SaveScreenFunction& saveScreen, const std::function<void(const char*)>& fail)
{
    QQuickWindow* mainWindow = window_driver::FindWindow(QStringLiteral("Quenta - "));
    if (mainWindow == nullptr || !QTest::qWaitForWindowExposed(mainWindow))
        return fail("no main window");
    if (!window_driver::DismissMessages())
        return fail("a start-up message stays on screen");
    QObject* menu = mainWindow->findChild<QObject*>(QStringLiteral("responsiveMenu"));
    if (menu == nullptr || !QMetaObject::invokeMethod(menu, "oscManagerClicked"))
        return fail("no menu to open the OSC manager from");
    QQuickWindow* manager = window_driver::FindWindow(QStringLiteral("OSC Manager"));
    if (manager == nullptr || !QTest::qWaitForWindowExposed(manager))
        return fail("no OSC manager");
    if (!saveScreen("osc-manager.png"))
        return fail("cannot save osc-manager.png");
    if (!window_driver::Click(manager, QStringLiteral("newNetworkButton")))
        return fail("no New Network button");
    QQuickWindow* destination = window_driver::FindWindow(QStringLiteral("Create Network Destination"));
    if (destination == nullptr || !QTest::qWaitForWindowExposed(destination))
        return fail("no network destination window");
    if (!saveScreen("network-edit-window.png"))
        return fail("cannot save network-edit-window.png");
    destination->close();
    manager->close();
    if (!QMetaObject::invokeMethod(mainWindow, "oscButtonPressed", Q_ARG(int, 0)))
        return fail("no OSC button to open the OSC tool from");
    QQuickWindow* tool = window_driver::FindWindow(QStringLiteral("Create OSC Command"));
    if (tool == nullptr || !QTest::qWaitForWindowExposed(tool))
        return fail("no OSC tool");
    if (!saveScreen("osc-tool.png"))
        return fail("cannot save osc-tool.png");
    tool->close();
    mainWindow->close();
}

} // namespace screenshots
