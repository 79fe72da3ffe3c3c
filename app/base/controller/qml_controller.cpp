/*
 * Creates or wraps one QML object and gives guarded access to it, since the object may vanish at
 * any time. Creation has two stages, with the initial properties and the parent set between them.
 * The destructor and Closing_ both end in DeleteQmlObject, where ownsObject_ decides whether
 * anything is deleted; because the pointer is cleared there, whichever comes second finds nothing
 * to do.
 */
#include "controller/qml_controller.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <iostream>
#include <stdexcept>

namespace {

void RegisterMessageType()
{
    // The local static runs the registration once per process, with the first controller. Queued
    // connections need it to store the std::string arguments of the signals.
    static const int id = qRegisterMetaType<std::string>("std::string");
    Q_UNUSED(id);
}

void PrintErrors(const QQmlComponent& component)
{
    for (const QQmlError& error : component.errors())
        std::cerr << error.toString().toStdString() << '\n';
}

QQuickWindow* WindowOf(QObject* object)
{
    if (auto* window = qobject_cast<QQuickWindow*>(object))
        return window;
    // An item that is not yet in a scene has no window, so the result can be null here too.
    if (auto* item = qobject_cast<QQuickItem*>(object))
        return item->window();
    return nullptr;
}

} // namespace

namespace vesk::qt {

QmlController::QmlController(QQmlEngine* engine, const QUrl& qmlFile, QObject* parent, bool ownsObject,
                             const QVariantMap& initialProperties)
    : engine_(engine)
{
    RegisterMessageType();
    // The component is used right below without waiting for a status change, so loading has to
    // finish inside this constructor; PreferSynchronous asks for that.
    QQmlComponent component(engine, qmlFile, QQmlComponent::PreferSynchronous);
    if (component.isError()) {
        PrintErrors(component);
        std::cerr << '\n';
        return;
    }
    // beginCreate makes the object but holds back its completion. Properties and parent set before
    // completeCreate are therefore already in place when Component.onCompleted handlers run.
    QObject* object = component.beginCreate(engine->rootContext());
    if (!object) {
        std::cerr << "Failed to create " << qmlFile.toString().toStdString() << '\n';
        PrintErrors(component);
        ownsObject_ = false;
        return;
    }
    qmlObject_ = object;
    component.setInitialProperties(object, initialProperties);
    ownsObject_ = ownsObject;
    if (parent)
        AttachToParent(parent);
    component.completeCreate();
}

QmlController::QmlController(QObject* existingObject, QQmlEngine* engine)
    : engine_(engine)
    , qmlObject_(existingObject)
    , ownsObject_(false)
{
    RegisterMessageType();
}

QmlController::~QmlController()
{
    DeleteQmlObject();
}

void QmlController::AttachToParent(QObject* parent)
{
    // The QObject parent governs lifetime only: deleting it deletes this object as well, and the
    // QPointer then reads null. An item is drawn only under a visual parent, which is set
    // separately below.
    qmlObject_->setParent(parent);
    auto* window = qobject_cast<QQuickWindow*>(qmlObject_);
    if (!window) {
        if (auto* item = qobject_cast<QQuickItem*>(qmlObject_.data())) {
            // A window cannot be an item's visual parent itself, so its contentItem takes that
            // place.
            if (auto* parentItem = qobject_cast<QQuickItem*>(parent))
                item->setParentItem(parentItem);
            else if (auto* parentWindow = qobject_cast<QQuickWindow*>(parent))
                item->setParentItem(parentWindow->contentItem());
        }
        return;
    }
    // A window opened over another stays tied to it.
    if (QQuickWindow* parentWindow = WindowOf(parent))
        window->setTransientParent(parentWindow);
}

QObject* QmlController::GetQmlObject() const
{
    return qmlObject_;
}

QQmlEngine* QmlController::GetEngine() const
{
    return engine_;
}

void QmlController::SetVisible(bool visible)
{
    if (!qmlObject_)
        throw std::runtime_error("Cannot Set QML Object visible. Qml Object is null.");
    qmlObject_->setProperty("visible", visible);
}

int QmlController::GetX() const
{
    return qmlObject_ ? qmlObject_->property("x").toInt() : 0;
}

int QmlController::GetRight() const
{
    return qmlObject_ ? qmlObject_->property("x").toInt() + qmlObject_->property("width").toInt() : 0;
}

void QmlController::SetZ(int z)
{
    if (auto* item = qobject_cast<QQuickItem*>(qmlObject_.data()))
        item->setZ(z);
}

void QmlController::DeleteQmlObject() noexcept
{
    if (!qmlObject_ || !ownsObject_)
        return;
    // Deletion waits for the event loop because Closing_ may run inside a signal of the very
    // window being deleted. Clearing the pointer at once makes the getters see no object from here
    // on, even though it still exists for a moment.
    qmlObject_->deleteLater();
    qmlObject_.clear();
}

void QmlController::Closing_(QQuickCloseEvent*)
{
    DeleteQmlObject();
}

} // namespace vesk::qt
