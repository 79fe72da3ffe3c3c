/*
 * Resolves signature text to Qt meta-methods at run time and connects signals through them.
 */
#include "main_window/qml_signatures.h"

#include <QByteArray>
#include <QMetaObject>
#include <QtGlobal>

namespace vesk::qt {

QMetaMethod MethodBySignature(const QObject* object, const char* signature)
{
    if (object == nullptr)
        return {};
    const QMetaObject* meta = object->metaObject();
    // Normalizing strips needless spaces, so "fade( int )" finds "fade(int)".
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    return index < 0 ? QMetaMethod() : meta->method(index);
}

bool ConnectBySignature(const QObject* sender, const char* signal, const QObject* receiver,
                        const char* method, Qt::ConnectionType type)
{
    const QMetaMethod from = MethodBySignature(sender, signal);
    const QMetaMethod to = MethodBySignature(receiver, method);
    // A missing signal fails the first test, as an invalid QMetaMethod does not report itself as a
    // Signal. The target may be a slot, signal or function.
    if (from.methodType() != QMetaMethod::Signal || !to.isValid()) {
        qWarning("No connection from %s to %s", signal, method);
        return false;
    }
    // A unique connection made twice is refused without it being a fault.
    return QObject::connect(sender, from, receiver, to, type) || (type & Qt::UniqueConnection);
}

} // namespace vesk::qt
