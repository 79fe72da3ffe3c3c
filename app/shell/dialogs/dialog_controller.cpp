/*
 * Builds a message window and decides in the constructor whether it may appear. The stored choice
 * is consulted only when the checkbox is asked for; the outcome is kept in shown_, which
 * DialogQueue reads to drop a suppressed dialog. Confirming the checkbox later writes the choice
 * back under the same dialog name.
 */
#include "dialogs/dialog_controller.h"

#include "dialogs/dialog_type.h"
#include "settings/app_settings.h"
#include "vesk_ui/flat_dialog_window_names.h"

namespace vesk::qt {

using namespace FlatDialogWindowNames;

namespace {

const QUrl dialogWindowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/FlatDialogWindow.qml"));

} // namespace

DialogController::DialogController(const std::string& message, const std::string& title, int type,
                                   QObject* parent, QQmlEngine* engine, std::shared_ptr<AppSettings> settings,
                                   bool showCheckbox, const std::string& dialogName)
    : QmlController(engine, dialogWindowUrl, parent, true,
                    {{kTitle, QString::fromStdString(title)}, {kText, QString::fromStdString(message)}})
    , settings_(std::move(settings))
    , dialogName_(QString::fromStdString(dialogName))
{
    QObject* window = GetQmlObject();
    if (window)
        window->setProperty(kType, DialogTypeText(type));
    if (showCheckbox) {
        if (window)
            connect(window, kCheckboxConfirmed, this, SLOT(onCheckboxConfirmed()));
        // Leaves before SetVisible, so shown_ stays false. Without a settings object no choice can
        // be looked up, and the dialog is shown with its box.
        if (settings_ && !settings_->GetDialogShowAgain(dialogName_))
            return;
        if (window)
            window->setProperty(kShowCheckbox, true);
    }
    SetVisible(true);
    // Records that the dialog was let through, not that it is open now: it stays true after the
    // window closes.
    shown_ = true;
}

// With no settings and no checkbox, no stored choice can hold this dialog back.
DialogController::DialogController(const std::string& message, const std::string& title, int type,
                                   QObject* parent, QQmlEngine* engine)
    : DialogController(message, title, type, parent, engine, nullptr, false, std::string())
{
}

bool DialogController::IsShown() const
{
    return shown_;
}

void DialogController::onCheckboxConfirmed()
{
    try {
        if (settings_)
            settings_->SetDialogShowAgain(dialogName_, false);
    } catch (const std::exception& e) {
        emit error(e.what(), "Settings Not Saved");
    }
}

} // namespace vesk::qt
