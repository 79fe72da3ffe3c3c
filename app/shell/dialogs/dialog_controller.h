#pragma once

#include "controller/qml_controller.h"

#include <memory>
#include <string>

namespace vesk {
class AppSettings;
}

namespace vesk::qt {

// A message window (error, warning or information) with an "OK" button and, when asked, the
// "Do not show again" box whose choice is stored under the dialog's name in the user settings.
// A dialog whose stored choice says not to show it stays hidden.
class DialogController : public QmlController {
    Q_OBJECT

public:
    DialogController(const std::string& message, const std::string& title, int type, QObject* parent,
                     QQmlEngine* engine, std::shared_ptr<AppSettings> settings, bool showCheckbox,
                     const std::string& dialogName);
    DialogController(const std::string& message, const std::string& title, int type, QObject* parent,
                     QQmlEngine* engine);

    // False when the stored choice of its name keeps the dialog hidden.
    bool IsShown() const;

public slots:
    void onCheckboxConfirmed();

private:
    std::shared_ptr<AppSettings> settings_;
    QString dialogName_;
    bool shown_ = false;
};

} // namespace vesk::qt
