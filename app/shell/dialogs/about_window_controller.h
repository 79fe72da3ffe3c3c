#pragma once

#include "controller/qml_controller.h"
#include "dialogs/acknowledgements_window_controller.h"

#include <memory>

namespace vesk::qt {

// The about box that lives inside the main window: version, build label and logo, and its
// acknowledgements button, which opens a fresh acknowledgements window each time.
class AboutWindowController : public QmlController {
    Q_OBJECT

public:
    AboutWindowController(QObject* aboutItem, QQmlEngine* engine, const QString& version,
                          const QString& logoUrl, const QString& acknowledgementsPath,
                          const QString& buildLabel);
    ~AboutWindowController() override;

public slots:
    void AcknowledgementsClicked();

private:
    std::unique_ptr<AcknowledgementsWindowController> acknowledgements_;
    const QString acknowledgementsPath_;
};

} // namespace vesk::qt
