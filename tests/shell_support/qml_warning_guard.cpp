/*
 * Chains a handler before Qt's current one: QML warnings fail the test, and every message is then
 * passed on.
 */
#include "qml_warning_guard.h"

#include "qml_warning.h"

#include <gtest/gtest.h>

namespace shell_test {
namespace {

QtMessageHandler previousHandler = nullptr;

void FailOnQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (vesk::qml_test::IsQmlWarning(type, context, message))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
    previousHandler(type, context, message);
}

} // namespace

void InstallQmlWarningGuard()
{
    // Installing twice would store this handler as its own predecessor and recurse without end.
    if (previousHandler == nullptr)
        previousHandler = qInstallMessageHandler(FailOnQmlWarning);
}

} // namespace shell_test
