#pragma once

// Controller of the main window's menu "ResponsiveMenu.qml" (the window's "menu"): passes the
// product's settings into the menu, relays the menu's signals as its own (the main window connects
// its slots to them), opens the About window, and keeps the enabled states of undo, redo, save and
// share in step with the edit controller.
//
// Wraps the menu without owning it; created and owned by the main window controller. GUI thread
// only.

#include <QString>

#include "controller/qml_controller.h"

class QQmlEngine;

namespace vesk::qt {

class ResponsiveMenuController : public QmlController {
    Q_OBJECT

public:
    ResponsiveMenuController(bool showAudioManager, QString applicationName, QObject* menuItem,
                             QQmlEngine* engine, bool oscEnabled);

    // The page "VESK Support Center..." opens; the entry is disabled without one.
    void SetSupportUrl(const QString& url);

signals:
    void midiCommandsClicked();
    void oscManagerClicked();
    void audioManagerClicked();
    // Never emitted: the menu's About entry opens the About window here.
    void aboutClicked();
    void UndoRequested();
    void RedoRequested();
    void DeleteRequested();
    void PlayPauseRequested();
    void StopRequested();
    void ContinuePlayRequested();
    // The menu's "Jump to Bar..." is handled inside the main window's QML.
    void JumpToBarStartRequested();
    void SeekNextMarkerRequested();
    void SeekPrevMarkerRequested();
    void SeekNextBarRequested();
    void SeekPrevBarRequested();
    void ZoomInRequested();
    void ZoomOutRequested();
    // "View Past Logs..." is routed through the main window's QML.
    void ViewPastLogsRequested();
    void getLatestChangelogClicked();
    void shareRequested();
    void saveRequested();
    void selectAllRequested();

public slots:
    void UpdateUndoRedoState(bool canUndo, bool canRedo, bool canSave, bool canShare);
    void AboutClicked_();

private:
    void ConnectMenu();

    QString applicationName_;
};

} // namespace vesk::qt
