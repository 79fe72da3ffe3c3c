/*
 * Builds a text window from a two-line QML source held in memory and works it purely through
 * property and signal names. The constructor creates the window, fills in its texts, connects its
 * accept signal and shows it last. Later calls go through window_, a QPointer that turns null when
 * the window is deleted elsewhere, so they then do nothing. Accepting reads the entered value back
 * from the window and passes it to the stored callback.
 */
#include "dialogs/input_dialog_controller.h"

#include "dialogs/dialog_type.h"
#include "vesk_ui/flat_input_window_names.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <iostream>

namespace vesk::qt {

using namespace FlatInputWindowNames;

InputDialogController::InputDialogController(const std::string& message, const std::string& title, int type,
                                             QObject* parent, QQmlEngine* engine,
                                             AcceptanceCallback onAccepted, bool showConfirmation)
    : QObject(parent)
{
    QQmlComponent component(engine);
    component.setData("import com.veskworks.vesk_ui\nFlatInputWindow {}", QUrl());
    if (component.isError()) {
        for (const QQmlError& error : component.errors())
            std::cerr << error.toString().toStdString() << '\n';
        return;
    }
    // Given at creation rather than afterwards, so the property already has its value when the QML
    // object completes.
    window_ = component.createWithInitialProperties({{kShowConfirmation, showConfirmation}});
    if (!window_) {
        for (const QQmlError& error : component.errors())
            std::cerr << error.toString().toStdString() << '\n';
        return;
    }
    window_->setProperty(kTitle, QString::fromStdString(title));
    window_->setProperty(kText, QString::fromStdString(message));
    window_->setProperty(kType, DialogTypeText(type));
    connect(window_, kAccepted, this, SLOT(accepted()));
    onAccepted_ = std::move(onAccepted);
    window_->setProperty("visible", true);
}

InputDialogController::~InputDialogController()
{
    // Dropped before the window is touched, so an accept signal arriving during the teardown finds
    // no callback to run.
    onAccepted_ = nullptr;
    if (window_) {
        window_->setProperty("visible", false);
        window_->deleteLater();
    }
}

void InputDialogController::SetConfirmationPreamble(const QString& preamble)
{
    SetProperty(kConfirmationPreamble, preamble);
}

void InputDialogController::SetProperty(const QString& name, const QVariant& value)
{
    if (window_)
        window_->setProperty(name.toUtf8().constData(), value);
}

QObject* InputDialogController::GetWindow() const
{
    return window_;
}

void InputDialogController::accepted()
{
    // Qt does not support exceptions passing out of a slot into its signal delivery, so whatever
    // the callback throws as a std::exception ends here.
    try {
        if (window_ && onAccepted_)
            onAccepted_(window_->property(kValue).toString().toStdString());
    } catch (const std::exception& e) {
        std::cerr << "Input not taken: " << e.what() << '\n';
    }
}

} // namespace vesk::qt
