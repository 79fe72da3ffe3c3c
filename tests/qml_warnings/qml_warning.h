#pragma once

#include <QString>
#include <QtGlobal>

namespace vesk::qml_test {

// Warnings of the QML engine and of the documents; platform notices (an offscreen window that
// cannot take size hints, say) are not about the documents.
bool IsQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace vesk::qml_test
