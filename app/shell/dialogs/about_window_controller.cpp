#include "dialogs/about_window_controller.h"

namespace vesk::qt {

AboutWindowController::AboutWindowController(QObject* aboutItem, QQmlEngine* engine, const QString& version,
                                             const QString& logoUrl, const QString& acknowledgementsPath,
                                             const QString& buildLabel)
    : QmlController(aboutItem, engine)
    , acknowledgementsPath_(acknowledgementsPath)
{
    if (!aboutItem)
        return;
    connect(aboutItem, SIGNAL(acknowledgementsClicked()), this, SLOT(AcknowledgementsClicked()));
    aboutItem->setProperty("version", version);
    aboutItem->setProperty("versionIdentifier", buildLabel);
    aboutItem->setProperty("logoSource", logoUrl);
}

AboutWindowController::~AboutWindowController() = default;

void AboutWindowController::AcknowledgementsClicked()
{
    try {
        acknowledgements_.reset();
        acknowledgements_ = std::make_unique<AcknowledgementsWindowController>(GetQmlObject(), GetEngine(),
                                                                               acknowledgementsPath_);
    } catch (const std::exception& e) {
        emit error(e.what(), "Acknowledgements Not Shown");
    }
}

} // namespace vesk::qt
