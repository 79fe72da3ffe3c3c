/*
 * Makes a test fail when Qt reports a warning or critical message that comes from QML or
 * JavaScript, then hands every message on to the handler that was installed before.
 */
#include "qml_warning_guard.h"

#include <QLatin1String>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace shell_test {
namespace {

QtMessageHandler previousHandler = nullptr;

bool IsQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return false;
    // Qt may leave these context fields null, for example in release builds.
    const QLatin1String category(context.category ? context.category : "");
    const QLatin1String file(context.file ? context.file : "");
    return category == QLatin1String("qml") || category == QLatin1String("js") ||
           category.startsWith(QLatin1String("qt.qml")) || category.startsWith(QLatin1String("qt.quick")) ||
           file.endsWith(QLatin1String(".qml")) || file.endsWith(QLatin1String(".js")) ||
           message.contains(QLatin1String(".qml:"));
}

void FailOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (IsQmlWarning(type, context, message))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
    previousHandler(type, context, message);
}

} // namespace

void InstallQmlWarningGuard()
{
    // A second installation would store this handler as its own predecessor, and the first message
    // would then recurse without end.
    if (previousHandler == nullptr)
        previousHandler = qInstallMessageHandler(FailOnQmlWarning);
}

} // namespace shell_test
