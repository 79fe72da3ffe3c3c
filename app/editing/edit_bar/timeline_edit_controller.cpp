/*
 * Keeps the edit bar's buttons in step with the editor's history, the model's save and upload
 * flags, the selection and the editing permission. Presses arrive as QML signals and are passed on
 * as C++ signals, except that Save and Share only disable the Save button here. The flags live in
 * the edit model, so each change writes them first and then recomputes the buttons from them.
 */
#include "edit_bar/timeline_edit_controller.h"

#include <QDebug>
#include <QQuickItem>
#include <QVariant>

#include <exception>

#include "edit_bar/time_line_editor_bar_names.h"
#include "model/edit_model.h"
#include "show/show_manager.h"
#include "vesk_core/editor.h"

namespace vesk::qt {

using namespace TimeLineEditorBarNames;

namespace {

void SetButtonEnabled(QQuickItem* button, bool enabled)
{
    if (button != nullptr)
        button->setEnabled(enabled);
}

} // namespace

TimelineEditController::TimelineEditController(EditModel* editModel, QObject* barItem, QQmlEngine* engine,
                                               bool editingAllowed)
    : QmlController(barItem, engine)
    , editModel_(editModel)
    , editingAllowed_(editingAllowed)
{
    editButton_ = ButtonOf_(kEditButtonControl);
    deleteButton_ = ButtonOf_(kDeleteButtonControl);
    undoButton_ = ButtonOf_(kUndoButtonControl);
    redoButton_ = ButtonOf_(kRedoButtonControl);
    saveButton_ = ButtonOf_(kSaveControl);
    shareButton_ = ButtonOf_(kShareControl);
    // Sets only Edit and Delete; the other four keep their QML state until UpdateButtons runs with
    // a change log open.
    UpdateEditDeleteButtons();
    if (barItem == nullptr)
        return;
    connect(barItem, kEditButton, this, SLOT(OnEditButton_()));
    // Signal-to-signal connection: the press is re-emitted with no slot between.
    connect(barItem, kDeleteButton, this, SIGNAL(DeleteRequested()));
    connect(barItem, kUndoButton, this, SIGNAL(UndoRequested()));
    connect(barItem, kRedoButton, this, SIGNAL(RedoRequested()));
    connect(barItem, kSaveButton, this, SLOT(OnSaveButton_()));
    connect(barItem, kShareButton, this, SLOT(OnSaveAndUploadButton_()));
}

QQuickItem* TimelineEditController::ButtonOf_(const char* property) const
{
    const QObject* bar = GetQmlObject();
    // The cast gives null when the property is missing or holds another type, and SetButtonEnabled
    // then skips that button.
    return bar == nullptr ? nullptr : qvariant_cast<QQuickItem*>(bar->property(property));
}

void TimelineEditController::UpdateButtons()
{
    const CL::Editor* editor = editModel_->GetShowManager()->GetChangeLogEditor();
    // Leaves the buttons as they were and emits nothing.
    if (editor == nullptr)
        return;
    const bool canRedo = editor->CanRedo() && editingAllowed_;
    const bool canUndo = editor->CanUndo() && editingAllowed_;
    const bool canSave = editModel_->NeedsSave() && editingAllowed_;
    const bool canShare = editModel_->NeedsUpload() && editingAllowed_;
    SetButtonEnabled(redoButton_, canRedo);
    SetButtonEnabled(undoButton_, canUndo);
    SetButtonEnabled(saveButton_, canSave);
    SetButtonEnabled(shareButton_, canShare);
    emit UndoRedoStateUpdated(canUndo, canRedo, canSave, canShare);
}

void TimelineEditController::UpdateEditDeleteButtons()
{
    const bool enabled = editingAllowed_ && editModel_->GetSelectedEvent() != nullptr;
    SetButtonEnabled(editButton_, enabled);
    SetButtonEnabled(deleteButton_, enabled);
}

void TimelineEditController::SetSaveEnabled(bool enabled)
{
    SetButtonEnabled(saveButton_, enabled);
}

void TimelineEditController::SetChangeLogModified()
{
    editModel_->SetNeedsSave(true);
    editModel_->SetNeedsUpload(true);
    UpdateButtons();
}

void TimelineEditController::ChangeLogSaved()
{
    editModel_->SetNeedsSave(false);
    UpdateButtons();
}

void TimelineEditController::ChangeLogShared()
{
    // Sharing clears both flags, whereas saving alone leaves needs-upload set, so Share stays
    // available after a save.
    editModel_->SetNeedsSave(false);
    editModel_->SetNeedsUpload(false);
    UpdateButtons();
}

void TimelineEditController::OnAdminPermissionSet(bool admin)
{
    try {
        // Stored first because both updates below read it; it stays in force even if one of them
        // throws.
        editingAllowed_ = admin;
        UpdateButtons();
        UpdateEditDeleteButtons();
    } catch (const std::exception& e) {
        qWarning() << "The edit buttons could not be updated:" << e.what();
    }
}

void TimelineEditController::OnEditButton_()
{
    emit EditButtonSignal(editModel_->GetSelectedEvent());
}

void TimelineEditController::OnSaveButton_()
{
    // Blocks a second press until UpdateButtons next recomputes Save from the needs-save flag.
    SetSaveEnabled(false);
}

void TimelineEditController::OnSaveAndUploadButton_()
{
    SetSaveEnabled(false);
}

} // namespace vesk::qt
