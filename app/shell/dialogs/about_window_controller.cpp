/*
 * Drives an about item that already exists in the main window: it sets the item's texts and logo,
 * then waits for the acknowledgements signal. The acknowledgements window's controller is owned
 * here, so it is replaced at the next click and deleted with this object.
 */
#include "dialogs/about_window_controller.h"

#include "vesk_ui/about_window_names.h"

namespace vesk::qt {

using namespace AboutWindowNames;

AboutWindowController::AboutWindowController(QObject* aboutItem, QQmlEngine* engine, const QString& version,
                                             const QString& logoUrl, const QString& acknowledgementsPath,
                                             const QString& buildLabel)
    : QmlController(aboutItem, engine)
    , acknowledgementsPath_(acknowledgementsPath)
{
    if (!aboutItem)
        return;
    connect(aboutItem, kAcknowledgementsClicked, this, SLOT(AcknowledgementsClicked()));
    aboutItem->setProperty(kVersion, version);
    aboutItem->setProperty(kVersionIdentifier, buildLabel);
    aboutItem->setProperty(kLogoSource, logoUrl);
}

AboutWindowController::~AboutWindowController() = default;

void AboutWindowController::AcknowledgementsClicked()
{
    try {
        // The old controller goes before the new one is made, so the two never overlap; if making
        // the new one throws, the pointer stays null.
        acknowledgements_.reset();
        acknowledgements_ = std::make_unique<AcknowledgementsWindowController>(GetQmlObject(), GetEngine(),
                                                                               acknowledgementsPath_);
    } catch (const std::exception& e) {
        emit error(e.what(), "Acknowledgements Not Shown");
    }
}

} // namespace vesk::qt
