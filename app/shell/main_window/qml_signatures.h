#pragma once

// Signals and functions of QML objects reached by their signature text, as QML declares them and
// as a names header spells them (normalized, e.g. "fade(int)").

#include <QMetaMethod>
#include <QObject>

namespace vesk::qt {

// One row of a wiring table: a signal and the slot or signal it reaches.
struct SignatureConnection {
    const char* signal;
    const char* method;
};

// The signal, slot or function of `object` with that signature; invalid when there is none.
QMetaMethod MethodBySignature(const QObject* object, const char* signature);

// Connects a signal to a slot or signal, both by signature; warns and returns false when either
// end has no such method or their arguments do not match.
bool ConnectBySignature(const QObject* sender, const char* signal, const QObject* receiver,
                        const char* method, Qt::ConnectionType type = Qt::AutoConnection);

} // namespace vesk::qt
