#pragma once

// A text-input window (the component library's FlatInputWindow) with "Cancel", "OK" and an
// optional third button; OK hands the entered text to the acceptance callback. The owner sets
// the window's other properties by name and connects its `cancelled()` and `negated()` signals.
// The window goes with the controller. GUI thread only.

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <string>

class QQmlEngine;

namespace vesk::qt {

class InputDialogController : public QObject {
    Q_OBJECT

public:
    using AcceptanceCallback = std::function<void(const std::string&)>;

    // A window that cannot be made writes its errors to standard error; the controller then does
    // nothing.
    InputDialogController(const std::string& message, const std::string& title, int type, QObject* parent,
                          QQmlEngine* engine, AcceptanceCallback onAccepted, bool showConfirmation);
    ~InputDialogController() override;

    void SetConfirmationPreamble(const QString& preamble);
    void SetProperty(const QString& name, const QVariant& value);
    // Null when the window could not be made.
    QObject* GetWindow() const;

public slots:
    void accepted();

private:
    QPointer<QObject> window_;
    AcceptanceCallback onAccepted_;
};

} // namespace vesk::qt
