#include "window_driver.h"

#include <QGuiApplication>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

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

// The first visible item of that name under the item, depth first through the items on screen (a
// view's delegates are found there, as their QObject parent need not be the view); hidden items
// and what they hold are passed over.
QQuickItem* FindShownItem(QQuickItem* item, const QString& objectName)
{
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = FindShownItem(child, objectName))
            return found;
    }
    return nullptr;
}

// Whether a click at the point reaches the window: inside it and not on an empty item.
bool ClickableAt(const QQuickWindow* window, const QQuickItem* item, QPointF centre)
{
    return item->width() > 0 && item->height() > 0 && centre.x() >= 0 && centre.y() >= 0 &&
           centre.x() < window->width() && centre.y() < window->height();
}

bool Activate(QWindow* window)
{
    window->requestActivate();
    return QTest::qWaitForWindowActive(window, kPatienceMs);
}

} // namespace

std::vector<Message> TakeMessages()
{
    std::vector<Message> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->property("showCheckbox").isValid()) {
            shown.push_back({window->property("title").toString().toStdString(),
                             window->property("text").toString().toStdString()});
            QMetaObject::invokeMethod(window, "close");
        }
    }
    return shown;
}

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
    return window != nullptr && QTest::qWaitForWindowExposed(window, kPatienceMs) ? window : nullptr;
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
    // Laid out first: before its layout's polish, a row's items may all sit at its origin.
    if (!Activate(window) || !QQuickTest::qWaitForPolish(window, kPatienceMs))
        return false;
    QQuickItem* item = FindShownItem(window->contentItem(), objectName);
    if (item == nullptr)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!ClickableAt(window, item, centre))
        return false;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

} // namespace window_driver
