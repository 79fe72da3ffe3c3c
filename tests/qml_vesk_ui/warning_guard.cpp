#include "warning_guard.h"

#include <QRegularExpression>
#include <QtTest/qtestcase.h>

#include <atomic>
#include <cstdio>

namespace vesk_ui_test {
namespace {

QtMessageHandler defaultHandler = nullptr;
QtMessageHandler testLogHandler = nullptr;
std::atomic<int> unattributed{0};

bool isWarning(QtMsgType type)
{
    return type == QtWarningMsg || type == QtCriticalMsg;
}

// Below the test log: sees what the test log does not take.
void countWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isWarning(type)) {
        unattributed.fetch_add(1);
        std::fprintf(stderr, "FAIL! warning outside a test: %s\n", qPrintable(message));
    }
    defaultHandler(type, context, message);
}

// Over the test log: the test log clears its patterns after each test function, so the
// pattern is armed again for every message; an expected message is swallowed before it.
void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isWarning(type))
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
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
