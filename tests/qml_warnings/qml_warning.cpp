/*
 * Judges a message by its severity first; after that its category, its source file or its text is
 * each enough on its own.
 */
#include "qml_warning.h"

#include <QLatin1String>

namespace vesk::qml_test {

bool IsQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return false;
    // Qt leaves parts of the context null in some builds, such as the file in a release build, so
    // null is replaced before the comparisons.
    const QLatin1String category(context.category ? context.category : "");
    const QLatin1String file(context.file ? context.file : "");
    return category == QLatin1String("qml") || category == QLatin1String("js") ||
           category.startsWith(QLatin1String("qt.qml")) || category.startsWith(QLatin1String("qt.quick")) ||
           file.endsWith(QLatin1String(".qml")) || file.endsWith(QLatin1String(".js")) ||
           message.contains(QLatin1String(".qml:")) || message.startsWith(QLatin1String("QQmlComponent:")) ||
           message.startsWith(QLatin1String("QSG"));
}

} // namespace vesk::qml_test
