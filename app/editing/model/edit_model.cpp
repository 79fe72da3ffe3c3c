/*
 * Keeps the editing state and hands the change-log work itself to the show manager and its editor.
 * The selection is one pointer, either into the panel-event copies or to a marker, and both lists
 * are refilled by their Load methods. An event passed in by a caller is looked up by value among
 * the panel events, then by address among the markers. Setting, clearing and deleting all end in
 * Select, so listeners hear of each change the same way. The current song number decides which
 * beats and which audio end are read from the player.
 */
#include "model/edit_model.h"

#include <algorithm>

#include "bars_beats_event_sequence.h"
#include "show/show_manager.h"
#include "vesk_core/callback_dispatcher.h"
#include "vesk_core/editor.h"
#include "vesk_core/events.h"
#include "vesk_core/notify_names.h"

namespace vesk::qt {

EditModel::EditModel(std::shared_ptr<ShowManager> showManager, bool oscEnabled)
    : showManager_(std::move(showManager))
{
    // The song number comes first, because both the choice of the song log and UpdateBarsBeats
    // below depend on it.
    currentSong_ = showManager_->GetCurrentSongNumber();
    showManager_->SelectSongLogForEditing(currentSong_);
    UpdateBarsBeats();
    oscEnabled_ = oscEnabled;
    // A share stores minor version 0; anything else has not been shared.
    needsUpload_ = showManager_->GetEditorForEditing()->GetVersion().minor_version != 0;
    notify::callbackDispatcher.Notify(notify::names::editModelChangeLogNeedsUpload, &needsUpload_);
}

EditModel::~EditModel() = default;

void EditModel::UpdateBarsBeats()
{
    barsBeats_ =
        std::make_shared<const BarsBeatsEventSequence>(showManager_->GetPlayer()->GetBarsBeats(currentSong_));
}

const Interface::PanelEvents& EditModel::LoadPanelEvents()
{
    panelEvents_ = showManager_->GetChangeLogPanelEvents();
    return panelEvents_;
}

EditModel::MarkerRows EditModel::LoadMarkers()
{
    MarkerRows rows = showManager_->GetMarkersWithBarStrings();
    // Only the pointers are kept, in the order of the rows; the bar strings go to the caller and
    // are not stored.
    markers_.clear();
    markers_.reserve(rows.size());
    for (const auto& row : rows)
        markers_.push_back(row.first);
    return rows;
}

std::string EditModel::GetBarString(uint32_t tick) const
{
    return showManager_->GetBarString(tick);
}

uint32_t EditModel::GetSongAudioEndTick() const
{
    return showManager_->GetPlayer()->GetSongAudioEndTick(currentSong_);
}

void EditModel::SetSelectedEvent(const cmn::VeskEvent* event)
{
    // Catches only the same address; an equal event at another address is searched for and then
    // stopped by the last comparison below.
    if (event != nullptr && event == selectedEvent_)
        return;
    // The match is the model's own copy, not the caller's event, so the caller's object need not
    // outlive this call. Of several equal events the first one is selected.
    cmn::VeskEvent* match = event != nullptr && IsKnownEvent(event) ? FindPanelEvent(*event) : nullptr;
    if (match == nullptr) {
        const auto marker = std::find(markers_.begin(), markers_.end(), event);
        if (event != nullptr && marker != markers_.end())
            match = *marker;
    }
    if (match == nullptr) {
        ClearSelectedEvent();
        return;
    }
    if (match != selectedEvent_)
        Select(match);
}

void EditModel::ClearSelectedEvent()
{
    if (selectedEvent_ != nullptr)
        Select(nullptr);
}

void EditModel::DeleteSelectedEvent()
{
    if (selectedEvent_ == nullptr || IsHiddenOscCue(*selectedEvent_))
        return;
    // The editor gets a separate object that this pointer keeps alive for the whole call, whatever
    // happens to the selected one meanwhile.
    const std::shared_ptr<cmn::VeskEvent> copy = CL::CopyVeskEvent(*selectedEvent_);
    showManager_->GetEditorForEditing()->DeleteEvent(*copy);
    Select(nullptr);
}

bool EditModel::IsKnownEvent(const cmn::VeskEvent* event) const
{
    return event != nullptr && !IsHiddenOscCue(*event) && FindPanelEvent(*event) != nullptr;
}

void EditModel::SetNeedsSave(bool needsSave)
{
    // Flag and count are both updated before the notification, so a listener that reads the model
    // sees the new state. Clearing the flag leaves the count alone: a request that began at 4 and
    // finds 5 knows that another change came in.
    needsSave_ = needsSave;
    if (needsSave)
        ++changesMarked_;
    notify::callbackDispatcher.Notify(notify::names::editModelChangeLogNeedsSave, &needsSave_);
}

void EditModel::SetNeedsUpload(bool needsUpload)
{
    needsUpload_ = needsUpload;
    notify::callbackDispatcher.Notify(notify::names::editModelChangeLogNeedsUpload, &needsUpload_);
}

cmn::VeskEvent* EditModel::FindPanelEvent(const cmn::VeskEvent& event) const
{
    const auto found = std::find_if(panelEvents_.begin(), panelEvents_.end(),
                                    [&event](const auto& panelEvent) { return *panelEvent == event; });
    return found == panelEvents_.end() ? nullptr : found->get();
}

bool EditModel::IsHiddenOscCue(const cmn::VeskEvent& event) const
{
    return !oscEnabled_ && dynamic_cast<const CL::Osc*>(&event) != nullptr;
}

void EditModel::Select(cmn::VeskEvent* event)
{
    // Stored before notifying: the payload is null, so listeners have to ask the model for the new
    // selection.
    selectedEvent_ = event;
    notify::callbackDispatcher.Notify(notify::names::editModelUpdatedSelectedVeskEvent, nullptr);
}

} // namespace vesk::qt
