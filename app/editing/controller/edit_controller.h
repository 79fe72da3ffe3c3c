#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controller/qml_controller.h"
#include "edit_meta_types.h"
#include "lists/event_info_item.h"
#include "lists/marker_info_item.h"
#include "vesk_core/event_properties.h"

class Interface;
class QQmlEngine;

namespace cmn {
class VeskEvent;
}

namespace CL {
class Editor;
}

namespace vesk {
class ShowManager;
}

namespace vesk::qt {

class EditModel;
class EventListController;
class MarkerListController;
class SongListController;
class TimelineController;
class TimelineEditController;

// The single entry point of every change to the open show's change log. It applies each change
// through the change-log editor (taken from the show manager, which pauses playback), has the
// player reload the change log, marks it as needing save and upload, and rebuilds only the views
// the change touched. It wraps the main window's edit panel (not owned), owns the panel's song,
// marker and event lists and its edit bar, and keeps the selection consistent between them, the
// timeline and the edit model.
//
// GUI thread only. The refresh lock serialises rebuilds and selection handlers, which may re-enter
// from a rebuild (a list's current row changes while it is rebuilt). The timeline may be destroyed
// before this controller at a show load or shut-down; it is then no longer called.
class EditController : public QmlController {
    Q_OBJECT
    Q_PROPERTY(bool enableOsc READ IsOscEnabled CONSTANT)

public:
    EditController(QQmlEngine* engine, std::shared_ptr<ShowManager> showManager,
                   std::shared_ptr<EditModel> editModel, std::shared_ptr<Interface> player,
                   QObject* editPanel, TimelineController& timeline, const bool& editingAllowed,
                   bool oscEnabled);
    ~EditController() override;

    bool IsOscEnabled() const { return oscEnabled_; }
    const std::shared_ptr<EditModel>& GetEditModel() const { return editModel_; }
    TimelineEditController* GetEditBar() const { return editBar_.get(); }

    // The refresh after a change of the change log: reloads the player's change log (both flags
    // set) and rebuilds the views `codes` touched; an empty list asks the editor what it changed.
    void UpdateAfterEdit(std::vector<int> codes);
    // Rebuilds every view after something other than an edit (show load, editing switched on or
    // off): nothing is reloaded and the flags stay as they are.
    void RefreshAllViews();
    // The player re-reads the edited change log; both flags become true.
    void ReloadChangeLog();
    void SongChanged(const std::string& songNumber);
    void SetChangeLogModified();
    void ChangeLogSaved();
    void ChangeLogShared();
    void ClearEventListSelection();
    void ClearMarkerListSelection();
    // Shades the marker list's row of the last marker at or before `tick`.
    void UpdatePassedMarker(uint32_t tick);
    // "Log v" and the open change log's version on the edit panel.
    void UpdateLogVersionText();
    // Moves or resizes an edit dragged on the timeline to where it lands on the current song's
    // beats (DropPlacement); start and end are the dropped ticks. False when nothing moved: it
    // lands where it is or nowhere, or the editor refused the move.
    bool MoveDroppedEvent(const cmn::VeskEvent& event, int start, int end, bool adjustLeft, bool adjustRight);

signals:
    void AttaccaStateChanged(std::string songNum, UInt8 status);
    void EditButtonSignal(cmn::VeskEvent* veskEvent);
    void EventItemChangedSignal(EventInfoItem item);
    void MarkerItemChangedSignal(MarkerInfoItem item);
    void UpdateUndoRedoState(bool canUndo, bool canRedo, bool canSave, bool canShare);
    void AdminPermissionSet(bool admin);

public slots:
    // The changes: each returns whether the editor made it. A refused change is reported as "Edit
    // Failed" and leaves the change log, its flags and the undo history as they were. Only the add
    // refreshes the views and the player; the others leave that to their caller.
    bool onVeskMakeEvent(const cmn::VeskEvent& event);
    bool onVeskMoveEvent(const cmn::VeskEvent& event, const UInt32& startValue, const UInt32& endValue,
                         bool adjustLeft = false, bool adjustRight = false);
    bool onVeskEditEventStartEndValues(const cmn::VeskEvent& event, const UInt32& startValue,
                                       const UInt32& endValue);
    bool onVeskEditEventStringValues(const cmn::VeskEvent& event, const std::string& value);
    bool onVeskEditEventIntValues(const cmn::VeskEvent& event, const int& value);
    bool onVeskEditEventFloatValues(const cmn::VeskEvent& event, const float& value);
    bool EditEventSFXPropertyValues(const cmn::VeskEvent& event, const CL::SfxProperties& properties);
    bool EditEventOscPropertyValues(const cmn::VeskEvent& event, const CL::OscProperties& properties);
    void onVeskEditSelectedExternally(const cmn::VeskEvent& event);
    void onVeskMarkerSelectedExternally(const cmn::VeskEvent& event);
    void UndoRequested();
    void RedoRequested();
    void DeleteRequested();
    void TriggerAttaccaUpdate();

private slots:
    void OnMarkerSelected_(int index);
    void OnUpdatedSelectedVeskEvent_();
    void onVeskEditSelectedEvent();

private:
    void CreateLists_(QQmlEngine* engine);
    void Subscribe_();
    void Connect_();
    // Rebuilds what `codes` touched, under the refresh lock, then the buttons.
    void RebuildViews_(const std::vector<int>& codes);
    // Undo or redo: the step's codes are refreshed.
    void StepHistory_(bool undo);
    void PauseTimelineFollowing_(unsigned milliseconds);
    // Runs `edit` on the editor (playback pauses); a failure is reported as "Edit Failed" after
    // `refusalText`. True when `edit` finished.
    bool ApplyEdit_(const char* refusalText, const std::function<void(CL::Editor& editor)>& edit);
    // Rebuilds every view after a failed delete, undo or redo; a failure here is only logged.
    void RefreshAfterFailure_();
    void ReportEditFailure_(const std::string& message, const std::exception& e);

    std::recursive_mutex refreshLock_;
    const bool& editingAllowed_;
    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<EditModel> editModel_;
    std::unique_ptr<SongListController> songList_;
    std::unique_ptr<MarkerListController> markerList_;
    std::unique_ptr<EventListController> eventList_;
    std::unique_ptr<TimelineEditController> editBar_;
    QPointer<TimelineController> timeline_;
    bool oscEnabled_;
};

} // namespace vesk::qt
