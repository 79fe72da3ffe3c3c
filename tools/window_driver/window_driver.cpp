#include "window_driver.h"

#include <QGuiApplication>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace window_driver {

namespace {

// More message windows than this in a row means they keep coming back.
constexpr int kMostMessages = 8;

// The component library's message window is the one with a "Do not show again" box.
QWindow* VisibleMessage()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->property("showCheckbox").isValid())
            return window;
    }
    return nullptr;
}

// The first item of that name under the item, depth first through the items on screen: a view's
// delegates are found there, as their QObject parent need not be the view.
QQuickItem* FindShownItem(QQuickItem* item, const QString& objectName)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = FindShownItem(child, objectName))
            return found;
    }
    return nullptr;
}

bool Activate(QWindow* window)
{
    window->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

QQuickWindow* FindWindow(const QString& titlePrefix)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->title().startsWith(titlePrefix))
            return qobject_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

QQuickWindow* OpenFromMenu(QObject* mainWindowRoot, const char* menuSignal, const QString& titlePrefix)
{
    QObject* menu = mainWindowRoot->findChild<QObject*>(QStringLiteral("responsiveMenu"));
    if (menu == nullptr || !QMetaObject::invokeMethod(menu, menuSignal))
        return nullptr;
    QQuickWindow* window = FindWindow(titlePrefix);
    return window != nullptr && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

bool DismissMessages()
{
    for (int shown = 0; shown < kMostMessages; ++shown) {
        QWindow* message = VisibleMessage();
        if (message == nullptr)
            return true;
        if (!Activate(message))
            return false;
        QTest::keyClick(message, Qt::Key_Return);
    }
    return VisibleMessage() == nullptr;
}

bool Click(QQuickWindow* window, const QString& objectName)
{
    auto* item = window->findChild<QQuickItem*>(objectName);
    if (item == nullptr)
        item = FindShownItem(window->contentItem(), objectName);
    if (item == nullptr || !Activate(window))
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

} // namespace window_driver
