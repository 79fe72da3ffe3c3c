/*
 * Photographs three OSC windows in turn: the manager opened from the menu, the network destination
 * window opened from its button, and the OSC tool opened from the main window. Each is saved only
 * after it has been found, and closed before the session moves on, or at its end.
 */
#include "osc_windows_session.h"

#include <QQuickWindow>
#include <QTest>

#include "window_driver.h"

namespace screenshots {

void RunOscWindowsSession(const SaveScreenFunction& saveScreen, const FailFunction& fail)
{
    const MenuWindow opened = OpenFromMenu("oscManagerClicked", QStringLiteral("OSC Manager"), fail);
    QQuickWindow* mainWindow = opened.mainWindow;
    QQuickWindow* manager = opened.window;
    if (manager == nullptr)
        return;
    if (!saveScreen("osc-manager.png"))
        return fail("cannot save osc-manager.png");
    if (!window_driver::Click(manager, QStringLiteral("newNetworkButton")))
        return fail("no New Network button");
    // Found by its title, so a changed title in the QML breaks this step.
    QQuickWindow* destination = window_driver::FindWindow(QStringLiteral("Create Network Destination"));
    if (destination == nullptr || !QTest::qWaitForWindowExposed(destination))
        return fail("no network destination window");
    if (!saveScreen("network-edit-window.png"))
        return fail("cannot save network-edit-window.png");
    // Both are closed first, so they do not appear in the picture of the tool.
    destination->close();
    manager->close();
    // Calls the main window's method by name in place of a button press; it gives false when no
    // such method takes an int.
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
