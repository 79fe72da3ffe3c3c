#pragma once

#include <QPointer>

#include "controller/qml_controller.h"

class QQmlEngine;
class QQuickItem;

namespace cmn {
class VeskEvent;
}

namespace vesk::qt {

class EditModel;

// The edit bar above the edit panel's lists ("TimeLineEditorBar.qml", wrapped, not owned): keeps
// Edit, Delete, Undo, Redo, Save and Share enabled by the editing state and turns their presses
// into signals. The tool buttons are forwarded by the edit panel itself.
//
// GUI thread only. Owned by the edit controller; the edit model outlives it.
class TimelineEditController : public QmlController {
    Q_OBJECT

public:
    TimelineEditController(EditModel* editModel, QObject* barItem, QQmlEngine* engine, bool editingAllowed);

    // Undo, Redo, Save and Share from the editor's history and the flags; emits
    // UndoRedoStateUpdated. Nothing while no change log is open.
    void UpdateButtons();
    // Edit and Delete: enabled exactly while editing is allowed and an event is selected.
    void UpdateEditDeleteButtons();
    void SetSaveEnabled(bool enabled);
    // Both flags true, then the buttons.
    void SetChangeLogModified();
    // Needs-save false, then the buttons.
    void ChangeLogSaved();
    // Both flags false, then the buttons.
    void ChangeLogShared();

signals:
    void EditButtonSignal(cmn::VeskEvent* veskEvent);
    void UndoRedoStateUpdated(bool canUndo, bool canRedo, bool canSave, bool canShare);
    void DeleteRequested();
    void UndoRequested();
    void RedoRequested();

public slots:
    void OnAdminPermissionSet(bool admin);

private slots:
    void OnEditButton_();
    void OnSaveButton_();
    void OnSaveAndUploadButton_();

private:
    QQuickItem* ButtonOf_(const char* property) const;

    EditModel* editModel_;
    bool editingAllowed_;
    QPointer<QQuickItem> editButton_;
    QPointer<QQuickItem> deleteButton_;
    QPointer<QQuickItem> undoButton_;
    QPointer<QQuickItem> redoButton_;
    QPointer<QQuickItem> saveButton_;
    QPointer<QQuickItem> shareButton_;
};

} // namespace vesk::qt
