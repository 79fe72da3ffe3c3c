/*
 * Gathers the messages of Qt's log into two lists at namespace scope that one mutex guards. The
 * constructor empties them before it installs the collecting handler, and the destructor ends the
 * gathering by putting the former handler back.
 */
#include "message_log.h"

#include "qml_warning.h"

#include <QtGlobal>

#include <mutex>

namespace vesk::qml_test {
namespace {

std::mutex mutex;
QStringList lines;
QStringList qmlWarnings;
QtMessageHandler previousHandler = nullptr;

void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        const std::lock_guard lock(mutex);
        lines << message;
        if (IsQmlWarning(type, context, message))
            qmlWarnings << message;
    }
    // Runs after the lock's scope has closed, so a slow former handler does not hold up readers of
    // the lists.
    previousHandler(type, context, message);
}

} // namespace

MessageLog::MessageLog()
{
    {
        const std::lock_guard lock(mutex);
        lines.clear();
        qmlWarnings.clear();
    }
    previousHandler = qInstallMessageHandler(Collect);
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(previousHandler);
}

bool MessageLog::HasLine(const QString& line) const
{
    const std::lock_guard lock(mutex);
    return lines.contains(line);
}

QStringList MessageLog::QmlWarnings() const
{
    const std::lock_guard lock(mutex);
    return qmlWarnings;
}

} // namespace vesk::qml_test
