#include "output_paths_session.h"

#include <QQuickWindow>
#include <QTest>

#include "window_driver.h"

namespace screenshots {

namespace {

// Opens the tool window with that button of the output-paths window; null when it does not show.
QQuickWindow* OpenTool(QQuickWindow* paths, const char* button)
{
    if (!window_driver::Click(paths, QString::fromLatin1(button)))
        return nullptr;
    auto* tool = paths->findChild<QQuickWindow*>(QStringLiteral("outputPathTool"));
    return tool != nullptr && QTest::qWaitForWindowExposed(tool) ? tool : nullptr;
}

} // namespace

void RunOutputPathsSession(const SaveScreenFunction& saveScreen, const std::function<void(const char*)>& fail)
{
    QQuickWindow* mainWindow = window_driver::FindWindow(QStringLiteral("Quenta - "));
    if (mainWindow == nullptr || !QTest::qWaitForWindowExposed(mainWindow))
        return fail("no main window");
    if (!window_driver::DismissMessages())
        return fail("a start-up message stays on screen");
    QObject* menu = mainWindow->findChild<QObject*>(QStringLiteral("responsiveMenu"));
    if (menu == nullptr || !QMetaObject::invokeMethod(menu, "outputPaths"))
        return fail("no menu to open the output paths from");
    QQuickWindow* paths = window_driver::FindWindow(QStringLiteral("Output Paths"));
    if (paths == nullptr || !QTest::qWaitForWindowExposed(paths))
        return fail("no output-paths window");

    QQuickWindow* tool = OpenTool(paths, "newPathButton");
    if (tool == nullptr)
        return fail("no tool window for a new path");
    tool->setProperty("pathName", QStringLiteral("Stage Left"));
    QMetaObject::invokeMethod(tool, "selectDevice", Q_ARG(QVariant, QStringLiteral("USB Audio Interface")));
    QMetaObject::invokeMethod(tool, "ok");
    if (!saveScreen("output-paths.png"))
        return fail("cannot save output-paths.png");

    paths->setProperty("currentIndex", 1);
    tool = OpenTool(paths, "editPathButton");
    if (tool == nullptr)
        return fail("no tool window to edit a path");
    if (!saveScreen("output-path-tool.png"))
        return fail("cannot save output-path-tool.png");
    tool->close();
    paths->close();
    mainWindow->close();
}

} // namespace screenshots
