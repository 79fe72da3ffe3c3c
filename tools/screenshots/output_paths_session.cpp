#include "output_paths_session.h"

#include <QGuiApplication>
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

// The launcher's question before closing with unsaved edits; its heading is its title property.
QWindow* UnsavedChangesQuestion()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("title").toString() == QStringLiteral("Unsaved Changes"))
            return window;
    return nullptr;
}

} // namespace

void RunOutputPathsSession(const SaveScreenFunction& saveScreen, const FailFunction& fail)
{
    const MenuWindow opened = OpenFromMenu("outputPaths", QStringLiteral("Output Paths"), fail);
    QQuickWindow* mainWindow = opened.mainWindow;
    QQuickWindow* paths = opened.window;
    if (paths == nullptr)
        return;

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
    // The new path is an unsaved edit: closing asks first, and the session's copy is left unsaved.
    mainWindow->close();
    QWindow* question = nullptr;
    QTest::qWaitFor([&question] { return (question = UnsavedChangesQuestion()) != nullptr; });
    if (question == nullptr || !QMetaObject::invokeMethod(question, "cancelled"))
        return fail("no question about the unsaved change");
}

} // namespace screenshots
