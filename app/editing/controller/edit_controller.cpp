/*
 * Carries edits from the panel, the timeline and the edit bar to the change-log editor, then
 * brings the views back in line. Edits of event values run through ApplyEdit_, which pauses
 * playback by way of ShowManager and turns exceptions into an error signal; they refresh nothing
 * themselves. Adding, deleting, undo and redo continue into UpdateAfterEdit, which reloads the log
 * and rebuilds what the edit codes touch. Selections arrive as dispatcher callbacks or panel
 * signals and are stored in the edit model, whose notice then updates the marker list and the
 * buttons. refreshLock_ is held while lists and timeline items are rebuilt.
 */
#include "controller/edit_controller.h"

#include <QDebug>
#include <QQmlEngine>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "bars_beats_event_sequence.h"
#include "controller/edit_panel_names.h"
#include "controller/views_touched_by_edit.h"
#include "edit_bar/timeline_edit_controller.h"
#include "interface.h"
#include "lists/event_list_controller.h"
#include "lists/marker_list_controller.h"
#include "lists/marker_list_model.h"
#include "lists/song_list_controller.h"
#include "marker_list_selection.h"
#include "model/edit_model.h"
#include "show/show_manager.h"
#include "timeline/drop_placement.h"
#include "timeline/timeline_controller.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/codes.h"
#include "vesk_core/editor.h"
#include "vesk_core/notify_names.h"

namespace vesk::qt {

using namespace EditPanelNames;

namespace {

constexpr char editFailedTitle[] = "Edit Failed";
// The exception's text is appended directly, hence the space at the end.
constexpr char editNotCompleted[] = "The edit could not be completed because: ";
constexpr char addRefused[] = "The edit could not be made on this song. ";
// How long the timeline stops following playback around an edit; a step through the history uses
// the shorter pause below.
constexpr unsigned editFollowPauseMs = 250;
constexpr unsigned historyFollowPauseMs = 100;

// Neither flag means that the whole event is dragged, and both together are treated the same way.
// One flag alone names the edge that moves.
DraggedPart DraggedPartOf(bool adjustLeft, bool adjustRight)
{
    if (adjustLeft == adjustRight)
        return DraggedPart::Body;
    return adjustLeft ? DraggedPart::LeftEdge : DraggedPart::RightEdge;
}

// Gives null for a missing panel, and also when the property does not exist or holds no QObject.
QObject* PanelChild(const QObject* panel, const char* property)
{
    return panel == nullptr ? nullptr : qvariant_cast<QObject*>(panel->property(property));
}

// The codes of every kind of edit, so that everything is rebuilt.
std::vector<int> EveryEditCode()
{
    std::vector<int> codes;
    for (const auto& entry : codes::editNameByVeskEventCode)
        codes.push_back(entry.first);
    return codes;
}

} // namespace

EditController::EditController(QQmlEngine* engine, std::shared_ptr<ShowManager> showManager,
                               std::shared_ptr<EditModel> editModel, std::shared_ptr<Interface> player,
                               QObject* editPanel, TimelineController& timeline, const bool& editingAllowed,
                               bool oscEnabled)
    : QmlController(editPanel, engine)
    , editingAllowed_(editingAllowed)
    , showManager_(std::move(showManager))
    , player_(std::move(player))
    , editModel_(std::move(editModel))
    , timeline_(&timeline)
    , oscEnabled_(oscEnabled)
{
    // The lists come first: the callbacks and connections made next use them without a null test.
    CreateLists_(engine);
    Subscribe_();
    Connect_();
}

EditController::~EditController()
{
    // The callbacks capture this object, so they are removed before anything they use is
    // destroyed.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    // The edit bar and the lists were given plain pointers to the edit model and the player, so
    // they go while both are still held.
    editBar_.reset();
    eventList_.reset();
    markerList_.reset();
    songList_.reset();
}

void EditController::CreateLists_(QQmlEngine* engine)
{
    const QObject* panel = GetQmlObject();
    markerList_ =
        std::make_unique<MarkerListController>(PanelChild(panel, kMarkerListControl), editModel_.get());
    eventList_ =
        std::make_unique<EventListController>(PanelChild(panel, kEventListControl), editModel_.get());
    songList_ = std::make_unique<SongListController>(PanelChild(panel, kSongListControl), player_.get());
    editBar_ = std::make_unique<TimelineEditController>(editModel_.get(), PanelChild(panel, kEditBarControl),
                                                        engine, editingAllowed_);
}

void EditController::Subscribe_()
{
    using namespace notify::names;
    auto& dispatcher = notify::callbackDispatcher;
    dispatcher.AddCallback(this, veskEventWidgetSelected, [this](void* payload) {
        {
            // The inner block ends the lock before Notify, so the receivers run without
            // refreshLock_ held and may start a refresh of their own.
            std::lock_guard lock(refreshLock_);
            editModel_->SetSelectedEvent(static_cast<const cmn::VeskEvent*>(payload));
        }
        notify::callbackDispatcher.Notify(editControllerShowEditor, nullptr);
    });
    dispatcher.AddCallback(this, editModelUpdatedSelectedVeskEvent, [this](void*) {
        PauseTimelineFollowing_(editFollowPauseMs);
        OnUpdatedSelectedVeskEvent_();
    });
    dispatcher.AddCallback(this, EVT_CHANGE_LOG_PANEL_SELECTED, [this](void* payload) {
        // The payload is a pointer to an int row, read during the call. With editing not allowed
        // or no payload, the selection stays as it is.
        if (!editingAllowed_ || payload == nullptr)
            return;
        std::lock_guard lock(refreshLock_);
        const int row = *static_cast<const int*>(payload);
        const auto& events = editModel_->GetPanelEvents();
        // The row comes from a view that may lag behind the model, so a row outside the current
        // events is ignored. The sign is tested first, because a negative row would turn into a
        // huge size_t.
        if (row >= 0 && static_cast<size_t>(row) < events.size())
            editModel_->SetSelectedEvent(events[static_cast<size_t>(row)].get());
    });
    dispatcher.AddCallback(this, EVT_MARKER_PANEL_SELECTED, [this](void* payload) {
        if (!editingAllowed_ || payload == nullptr)
            return;
        std::lock_guard lock(refreshLock_);
        const int row = *static_cast<const int*>(payload);
        const auto& markers = editModel_->GetMarkers();
        if (row >= 0 && static_cast<size_t>(row) < markers.size())
            editModel_->SetSelectedEvent(markers[static_cast<size_t>(row)]);
    });
}

void EditController::Connect_()
{
    connect(editBar_.get(), &TimelineEditController::DeleteRequested, this, &EditController::DeleteRequested);
    connect(editBar_.get(), &TimelineEditController::UndoRequested, this, &EditController::UndoRequested);
    connect(editBar_.get(), &TimelineEditController::RedoRequested, this, &EditController::RedoRequested);
    connect(editBar_.get(), &TimelineEditController::UndoRedoStateUpdated, this,
            &EditController::UpdateUndoRedoState);
    // Runs the other way from the connections above: this controller's signal informs the edit
    // bar.
    connect(this, &EditController::AdminPermissionSet, editBar_.get(),
            &TimelineEditController::OnAdminPermissionSet);
    // The panel's signals exist only in QML, so they are connected by name, and only when there is
    // a panel.
    if (QObject* panel = GetQmlObject()) {
        connect(panel, kMarkerSelected, this, SLOT(OnMarkerSelected_(int)));
        connect(panel, kEditSelectedMarkerItem, this, SLOT(onVeskEditSelectedEvent()));
    }
    connect(songList_.get(), &SongListController::AttaccaStateChanged, this,
            &EditController::AttaccaStateChanged);
    connect(editBar_.get(), &TimelineEditController::EditButtonSignal, this,
            &EditController::EditButtonSignal);
    connect(eventList_.get(), &EventListController::CurrentItemChangedSignal, this,
            &EditController::EventItemChangedSignal);
    connect(eventList_.get(), &EventListController::EditSelectedItem, this,
            &EditController::onVeskEditSelectedEvent);
    connect(markerList_.get(), &MarkerListController::CurrentItemChangedSignal, this,
            &EditController::MarkerItemChangedSignal);
    // The lists report their own failures (a song that cannot load, a selection that fails) here.
    connect(songList_.get(), &QmlController::error, this, &QmlController::error);
    connect(markerList_.get(), &QmlController::error, this, &QmlController::error);
    connect(eventList_.get(), &QmlController::error, this, &QmlController::error);
}

// Brings everything up to date after a change of the log. An empty list of codes means that the
// caller does not know what changed, and the editor's history is asked instead.
void EditController::UpdateAfterEdit(std::vector<int> codes)
{
    // The selection is a plain pointer to an event, so it is dropped before the player loads the
    // log again.
    editModel_->ClearSelectedEvent();
    if (codes.empty()) {
        try {
            codes = showManager_->GetEditorForEditing()->GetEditedCodes();
        } catch (const CL::EditorHistoryNoActionError&) {
            // The history has no action to name, so every view is rebuilt rather than risk a stale
            // one.
            codes = EveryEditCode();
        }
    }
    // Must precede the rebuild; otherwise the views would be filled from the log as it was before
    // the edit.
    ReloadChangeLog();
    RebuildViews_(codes);
}

// Rebuilds from what the player already holds: unlike UpdateAfterEdit it neither reloads the log
// nor marks it as needing a save or upload.
void EditController::RefreshAllViews()
{
    editModel_->ClearSelectedEvent();
    RebuildViews_(EveryEditCode());
}

void EditController::RebuildViews_(const std::vector<int>& codes)
{
    const ViewsTouchedByEdit touched = ViewsTouchedBy(codes);
    {
        std::lock_guard lock(refreshLock_);
        // The bar-and-beat index is renewed before the lists and the timeline, so that they are
        // not rebuilt beside an outdated one.
        if (touched.barsBeats)
            editModel_->UpdateBarsBeats();
        if (touched.eventList)
            eventList_->Refresh();
        if (touched.markerList)
            markerList_->Refresh();
        // Done for every edit, whatever its codes, when a timeline is attached.
        if (timeline_)
            timeline_->RebuildItems();
    }
    // Outside the lock, which covers only the rebuilding above.
    editBar_->UpdateButtons();
}

void EditController::ReloadChangeLog()
{
    showManager_->GetPlayer()->LoadNewChangeLog();
    // The reload follows an edit, so the log now differs both from its saved file and from the
    // shared copy.
    editModel_->SetNeedsSave(true);
    editModel_->SetNeedsUpload(true);
}

void EditController::SongChanged(const std::string& songNumber)
{
    // Held for the whole switch, so that a refresh taking the same lock cannot see the new song
    // with the old song's beats or lists.
    std::lock_guard lock(refreshLock_);
    editModel_->ClearSelectedEvent();
    editModel_->SetCurrentSong(songNumber);
    // The editor has to change songs together with the model; otherwise the next edit would go
    // into the previous song's log.
    showManager_->SelectSongLogForEditing(songNumber);
    editModel_->UpdateBarsBeats();
    markerList_->Refresh();
    eventList_->Refresh();
    songList_->SetCurrentSong(songNumber);
    editBar_->UpdateButtons();
    UpdateLogVersionText();
}

void EditController::SetChangeLogModified()
{
    editBar_->SetChangeLogModified();
}

void EditController::ChangeLogSaved()
{
    editBar_->ChangeLogSaved();
    UpdateLogVersionText();
}

void EditController::ChangeLogShared()
{
    editBar_->ChangeLogShared();
    UpdateLogVersionText();
}

void EditController::ClearEventListSelection()
{
    // Row -1 stands for no selection, here and in the marker list.
    eventList_->SetCurrentIndex(-1);
}

void EditController::ClearMarkerListSelection()
{
    markerList_->SetCurrentIndex(-1);
}

void EditController::UpdatePassedMarker(uint32_t tick)
{
    if (markerList_)
        markerList_->SetPassedIndex(markerList_->GetModel().IndexAtTick(tick));
}

void EditController::UpdateLogVersionText()
{
    // A log version of "1.10" is shown as "Log v1.10".
    if (QObject* panel = GetQmlObject())
        panel->setProperty(kLogVersionText, QString::fromStdString("Log v" + showManager_->GetLogVersion()));
}

// Adds the event and, unlike the edits of existing events, refreshes the views itself. The result
// tells only whether the editor took the event: a refresh that fails afterwards is reported, but
// true is still returned.
bool EditController::onVeskMakeEvent(const cmn::VeskEvent& event)
{
    const bool added = ApplyEdit_(addRefused, [&](CL::Editor& editor) {
        PauseTimelineFollowing_(editFollowPauseMs);
        // The timeline items are cleared before the log changes, so that none of them refers to an
        // event the edit replaces.
        if (timeline_)
            timeline_->ClearItems();
        editor.AddEvent(event);
    });
    try {
        if (added) {
            // No codes are given, so UpdateAfterEdit takes them from the edit just recorded.
            UpdateAfterEdit({});
        } else if (timeline_) {
            // The items cleared for the add show the unchanged change log again.
            std::lock_guard lock(refreshLock_);
            timeline_->RebuildItems();
        }
    } catch (const std::exception& e) {
        ReportEditFailure_(editNotCompleted, e);
    }
    return added;
}

bool EditController::onVeskMoveEvent(const cmn::VeskEvent& event, const UInt32& startValue,
                                     const UInt32& endValue, bool adjustLeft, bool adjustRight)
{
    return ApplyEdit_(editNotCompleted, [&](CL::Editor& editor) {
        editor.EditEventStartEndValues(event, startValue, endValue, adjustLeft, adjustRight);
    });
}

// Turns a drop on the timeline into an edit, using the song's beats, start tick and length for the
// placement. False means either that nothing had to change or that the edit failed; only a failure
// emits an error.
bool EditController::MoveDroppedEvent(const cmn::VeskEvent& event, int start, int end, bool adjustLeft,
                                      bool adjustRight)
{
    const std::string song = player_->GetCurrentSongNumber();
    const std::shared_ptr<const BarsBeatsEventSequence> beats = editModel_->GetBarsBeats();
    // Without a bar-and-beat index the placement gets an empty list of beats instead of a null
    // pointer.
    const DropPlacement placement(beats ? beats->GetBeatTicks() : std::vector<uint32_t>{},
                                  showManager_->GetSongStartTickIndex(song),
                                  showManager_->GetSongLength(song));
    std::optional<TickSpan> placed;
    if (event.IsPairedEvent()) {
        placed = placement.PlaceRegion({event.start(), event.end()}, DraggedPartOf(adjustLeft, adjustRight),
                                       start, end);
    } else {
        // A point event has one tick, so the dropped end is ignored and the span starts and ends
        // at the same place.
        const uint32_t tick = placement.PlacePoint(start);
        placed = TickSpan{tick, tick};
    }
    // A drop that lands where the event already is makes no edit. A region 480 to 960 placed at
    // 480 to 1440 goes on, because its end differs; a point placed back on its own tick stops
    // here.
    if (!placed || (placed->start == event.start() && (!event.IsPairedEvent() || placed->end == event.end())))
        return false;
    return onVeskMoveEvent(event, placed->start, placed->end, adjustLeft, adjustRight);
}

bool EditController::onVeskEditEventStartEndValues(const cmn::VeskEvent& event, const UInt32& startValue,
                                                   const UInt32& endValue)
{
    return ApplyEdit_("A change to the start or end time could not be completed: ", [&](CL::Editor& editor) {
        editor.EditEventStartEndValues(event, startValue, endValue);
    });
}

bool EditController::onVeskEditEventStringValues(const cmn::VeskEvent& event, const std::string& value)
{
    return ApplyEdit_(editNotCompleted,
                      [&](CL::Editor& editor) { editor.EditEventStringValue(event, value); });
}

bool EditController::onVeskEditEventIntValues(const cmn::VeskEvent& event, const int& value)
{
    return ApplyEdit_(editNotCompleted, [&](CL::Editor& editor) { editor.EditEventIntValue(event, value); });
}

bool EditController::onVeskEditEventFloatValues(const cmn::VeskEvent& event, const float& value)
{
    return ApplyEdit_(editNotCompleted, [&](CL::Editor& editor) {
        // Widening is exact but keeps the float's rounding: 0.1f reaches the editor as about
        // 0.1000000015.
        editor.EditEventFloatValue(event, static_cast<double>(value));
    });
}

bool EditController::EditEventSFXPropertyValues(const cmn::VeskEvent& event,
                                                const CL::SfxProperties& properties)
{
    return ApplyEdit_(editNotCompleted,
                      [&](CL::Editor& editor) { editor.EditEventSFXPropertyValues(event, properties); });
}

bool EditController::EditEventOscPropertyValues(const cmn::VeskEvent& event,
                                                const CL::OscProperties& properties)
{
    return ApplyEdit_(editNotCompleted,
                      [&](CL::Editor& editor) { editor.EditEventOscPropertyValues(event, properties); });
}

// The request comes from outside the list, so a failure is only logged and no error is shown to
// the user.
void EditController::onVeskEditSelectedExternally(const cmn::VeskEvent& event)
{
    try {
        eventList_->SelectByEvent(event);
    } catch (const std::exception& e) {
        qWarning() << "The event list could not select the edit:" << e.what();
    }
}

void EditController::onVeskMarkerSelectedExternally(const cmn::VeskEvent& event)
{
    try {
        markerList_->SelectByEvent(event);
    } catch (const std::exception& e) {
        qWarning() << "The marker list could not select the marker:" << e.what();
    }
}

void EditController::UndoRequested()
{
    StepHistory_(true);
}

void EditController::RedoRequested()
{
    StepHistory_(false);
}

// Shared by undo and redo. The items returned by the editor tell which codes were affected, so
// only the matching views are rebuilt; if they yield no codes, UpdateAfterEdit asks the history.
void EditController::StepHistory_(bool undo)
{
    try {
        PauseTimelineFollowing_(historyFollowPauseMs);
        CL::Editor* editor = showManager_->GetEditorForEditing();
        // Nothing has been changed yet, so leaving here needs no refresh.
        if (!(undo ? editor->CanUndo() : editor->CanRedo()))
            return;
        const std::vector<CL::HistoryItem> items =
            undo ? showManager_->GetEditorForEditing()->Undo() : showManager_->GetEditorForEditing()->Redo();
        const std::vector<int> codes = CL::GetAffectedCodes(items);
        editModel_->ClearSelectedEvent();
        UpdateAfterEdit(codes);
    } catch (const std::exception& e) {
        ReportEditFailure_(editNotCompleted, e);
        // The step may have been made before the failure, so all views are rebuilt from the
        // player's present state.
        RefreshAfterFailure_();
    }
}

void EditController::DeleteRequested()
{
    try {
        PauseTimelineFollowing_(editFollowPauseMs);
        // Tested before the timeline is cleared, because this return does not rebuild it.
        if (editModel_->GetSelectedEvent() == nullptr)
            return;
        // As when adding, the items go before the event they may show. If the deletion then fails,
        // RefreshAfterFailure_ puts them back.
        if (timeline_)
            timeline_->ClearItems();
        editModel_->DeleteSelectedEvent();
        UpdateAfterEdit({});
    } catch (const std::exception& e) {
        ReportEditFailure_(editNotCompleted, e);
        RefreshAfterFailure_();
    }
}

void EditController::TriggerAttaccaUpdate()
{
    try {
        if (songList_)
            songList_->UpdateAttaccaStates();
    } catch (const std::exception& e) {
        qWarning() << "The attacca states could not be read:" << e.what();
    }
}

void EditController::OnMarkerSelected_(int index)
{
    try {
        const auto& markers = editModel_->GetMarkers();
        // The panel can report -1 or a row of an older list; both are ignored, and playback does
        // not jump.
        if (index < 0 || static_cast<size_t>(index) >= markers.size())
            return;
        cmn::VeskEvent* marker = markers[static_cast<size_t>(index)];
        const std::shared_ptr<Interface> player = showManager_->GetPlayer();
        // The position moves first, so the playing state read below is the one after the seek.
        player->Seek(marker->abs_time());
        {
            std::lock_guard lock(refreshLock_);
            editModel_->SetSelectedEvent(marker);
        }
        // Lives on the stack, so receivers must copy what they need before Notify returns.
        MarkerListSelection selection{marker->abs_time(), player->GetIsPlaying()};
        notify::callbackDispatcher.Notify(notify::names::editControllerMarkerListSelected, &selection);
    } catch (const std::exception& e) {
        qWarning() << "The marker could not be selected:" << e.what();
    }
}

// Only a selected marker moves the marker list; another event, or none, leaves its current row
// alone. The buttons are updated in each case.
void EditController::OnUpdatedSelectedVeskEvent_()
{
    const cmn::VeskEvent* selected = editModel_->GetSelectedEvent();
    if (selected != nullptr && selected->code() == CL::Marker::evt_code) {
        const auto& markers = editModel_->GetMarkers();
        // Compares pointers, so the selection must be the very object in the model's list. One
        // that is not there gives row -1, which clears the list's selection.
        const auto found = std::find(markers.begin(), markers.end(), selected);
        markerList_->SetCurrentIndex(found == markers.end() ? -1 : static_cast<int>(found - markers.begin()));
    }
    editBar_->UpdateEditDeleteButtons();
}

void EditController::onVeskEditSelectedEvent()
{
    // The event is null when nothing is selected, so receivers have to expect that.
    emit EditButtonSignal(editModel_->GetSelectedEvent());
}

void EditController::PauseTimelineFollowing_(unsigned milliseconds)
{
    if (timeline_)
        timeline_->PauseFollowing(milliseconds);
}

// Runs one edit and reports whether it went through. Fetching the editor is inside the try as
// well, so a missing player is reported like a refused edit.
bool EditController::ApplyEdit_(const char* refusalText, const std::function<void(CL::Editor& editor)>& edit)
{
    try {
        // GetEditorForEditing pauses playback before the edit is called, so the edit never starts
        // first.
        edit(*showManager_->GetEditorForEditing());
        return true;
    } catch (const std::exception& e) {
        ReportEditFailure_(refusalText, e);
        return false;
    }
}

// Called from catch blocks after the first error was reported, so a second failure is only logged
// and cannot escape from them.
void EditController::RefreshAfterFailure_()
{
    try {
        RefreshAllViews();
    } catch (const std::exception& e) {
        qWarning() << "The edit views could not be rebuilt:" << e.what();
    }
}

void EditController::ReportEditFailure_(const std::string& message, const std::exception& e)
{
    // Joins both parts into one text, for example "The edit could not be completed because: No
    // player".
    emit error(message + e.what(), editFailedTitle);
}

} // namespace vesk::qt
