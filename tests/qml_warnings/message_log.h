#pragma once

#include <QString>
#include <QStringList>

namespace vesk::qml_test {

// The messages written through Qt's log while it lives, from any thread, each passed on to the
// handler before it. One lives at a time.
class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // True when a message was exactly that line.
    bool HasLine(const QString& line) const;
    // The messages that were QML warnings, in their order.
    QStringList QmlWarnings() const;
};

} // namespace vesk::qml_test
