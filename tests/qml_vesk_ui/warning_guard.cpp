#include "warning_guard.h"

#include "qml_warning.h"

#include <QtTest/qtestcase.h>

#include <atomic>
#include <cstdio>

namespace vesk_ui_test {
namespace {

QtMessageHandler defaultHandler = nullptr;
QtMessageHandler testLogHandler = nullptr;
std::atomic<int> unattributed{0};

// Below the test log: sees what the test log does not take.
void countWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (vesk::qml_test::IsQmlWarning(type, context, message)) {
        unattributed.fetch_add(1);
        std::fprintf(stderr, "FAIL! warning outside a test: %s\n", qPrintable(message));
    }
    defaultHandler(type, context, message);
}

// Over the test log: arms a failure for exactly this message (the test log clears it after
// the test function); an expected message is swallowed before it is matched.
void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (vesk::qml_test::IsQmlWarning(type, context, message))
        QTest::failOnWarning(message.toUtf8().constData());
    testLogHandler(type, context, message);
}

QtMessageHandler currentHandler()
{
    QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    return current;
}

} // namespace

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

} // namespace vesk_ui_test
