#pragma once

#include <QString>
#include <QtGlobal>

namespace vesk::qml_test {

// Warnings of the QML engine, of the documents, and of the scene graph about how a document uses
// it (an object made without a place in the scene, a texture's settings); platform notices (an
// offscreen window that cannot take size hints, say) are not about the documents.
bool IsQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace vesk::qml_test
