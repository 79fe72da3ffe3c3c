#pragma once

// Base of every window controller: holds the QML object of one window or item and reports
// failures through the signals `information` and `error` (message, title).
//
// A creating controller loads its document from the program's resources and owns the object it
// made; a wrapping controller holds an object made elsewhere (usually found by objectName in
// another controller's window) and never deletes it. The object is held as a QPointer, so a window
// that QML deleted on its own reads as null here.
//
// GUI thread only: controllers are created, used and destroyed on the thread of the event loop.
// Work on other threads reaches a controller through queued calls whose context is the controller.

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <string>

#include "controller/quick_close_event.h"

class QQmlEngine;

Q_DECLARE_METATYPE(std::string)

namespace vesk::qt {

class QmlController : public QObject {
    Q_OBJECT

public:
    // Creates the object of the document at `qmlFile`. `parent` is the window or item a window
    // opens over (it becomes the object's QObject parent, its visual parent unless the object is a
    // window, and a window's transientParent), or null for a top-level window. A document that is
    // missing or does not compile leaves the object null and writes its errors to standard error.
    QmlController(QQmlEngine* engine, const QUrl& qmlFile, QObject* parent, bool ownsObject,
                  const QVariantMap& initialProperties = {});
    // Wraps an existing object without owning it; `engine` may be null.
    QmlController(QObject* existingObject, QQmlEngine* engine);
    ~QmlController() override;

    QmlController(const QmlController&) = delete;
    QmlController& operator=(const QmlController&) = delete;

    QObject* GetQmlObject() const;
    QQmlEngine* GetEngine() const;

    // Throws std::runtime_error when there is no object.
    void SetVisible(bool visible);
    // Both read 0 when there is no object.
    int GetX() const;
    int GetRight() const;
    // Does nothing unless the object is an item.
    void SetZ(int z);

    // Schedules an owned object for deletion (deleteLater) and forgets it; otherwise nothing.
    void DeleteQmlObject() noexcept;

signals:
    void information(const std::string& message, const std::string& title);
    void error(const std::string& message, const std::string& title);

public slots:
    void Closing_(QQuickCloseEvent* closeEvent);

private:
    void AttachToParent(QObject* parent);

    QQmlEngine* engine_ = nullptr;
    QPointer<QObject> qmlObject_;
    bool ownsObject_ = true;
};

} // namespace vesk::qt
