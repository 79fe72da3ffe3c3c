#include "warning_guard.h"

#include <QtTest/qtestcase.h>

#include <atomic>
#include <cstdio>

namespace vesk_ui_test {
namespace {

QtMessageHandler defaultHandler = nullptr;
QtMessageHandler testLogHandler = nullptr;
std::atomic<int> unattributed{0};

// Warnings of the QML engine and of the documents; platform notices (an offscreen window
// that cannot take size hints, say) are not about the components.
bool isQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return false;
    const QLatin1String category(context.category ? context.category : "");
    const QLatin1String file(context.file ? context.file : "");
    return category == QLatin1String("qml") || category == QLatin1String("js")
        || category.startsWith(QLatin1String("qt.qml")) || category.startsWith(QLatin1String("qt.quick"))
        || file.endsWith(QLatin1String(".qml")) || file.endsWith(QLatin1String(".js"))
        || message.contains(QLatin1String(".qml:"));
}

// Below the test log: sees what the test log does not take.
void countWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isQmlWarning(type, context, message)) {
        unattributed.fetch_add(1);
        std::fprintf(stderr, "FAIL! warning outside a test: %s\n", qPrintable(message));
    }
    defaultHandler(type, context, message);
}

// Over the test log: arms a failure for exactly this message (the test log clears it after
// the test function); an expected message is swallowed before it is matched.
void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isQmlWarning(type, context, message))
        QTest::failOnWarning(message.toUtf8().constData());
    testLogHandler(type, context, message);
}

QtMessageHandler currentHandler()
{
    QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    return current;
}

}  // namespace

void installWarningGuard()
{
    if (defaultHandler == nullptr)
        defaultHandler = qInstallMessageHandler(countWarning);
}

bool guardTestLog()
{
    if (testLogHandler != nullptr)
        return true;
    QtMessageHandler current = currentHandler();
    if (current == countWarning || current == defaultHandler)
        return false;
    testLogHandler = qInstallMessageHandler(failOnWarning);
    return true;
}

int unattributedWarnings()
{
    return unattributed.load();
}

}  // namespace vesk_ui_test
