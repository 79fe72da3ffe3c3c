#pragma once

// QQuickCloseEvent is private to Qt Quick. Declared opaque, a pointer to it can travel in signals,
// so QQuickWindow::closing connects by member-function pointer.

#include <QMetaType>

class QQuickCloseEvent;

Q_DECLARE_OPAQUE_POINTER(QQuickCloseEvent*)
