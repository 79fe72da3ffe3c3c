#include "dialogs/dialog_controller.h"

#include "dialogs/dialog_type.h"
#include "settings/app_settings.h"

namespace vesk::qt {
namespace {

const QUrl dialogWindowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/FlatDialogWindow.qml"));

} // namespace

DialogController::DialogController(const std::string& message, const std::string& title, int type,
                                   QObject* parent, QQmlEngine* engine, std::shared_ptr<AppSettings> settings,
                                   bool showCheckbox, const std::string& dialogName)
    : QmlController(engine, dialogWindowUrl, parent, true,
                    {{QStringLiteral("title"), QString::fromStdString(title)},
                     {QStringLiteral("text"), QString::fromStdString(message)}})
    , settings_(std::move(settings))
    , dialogName_(QString::fromStdString(dialogName))
{
    QObject* window = GetQmlObject();
    if (window)
        window->setProperty("type", DialogTypeText(type));
    if (showCheckbox) {
        if (window)
            connect(window, SIGNAL(checkboxConfirmed()), this, SLOT(onCheckboxConfirmed()));
        if (settings_ && !settings_->GetDialogShowAgain(dialogName_))
            return;
        if (window)
            window->setProperty("showCheckbox", true);
    }
    SetVisible(true);
    shown_ = true;
}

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
