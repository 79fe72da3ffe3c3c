#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface.h"

namespace vesk {
class ShowManager;
}

namespace vesk::qt {

class BarsBeatsEventSequence;

// The editing state of the open show: the selected event, the needs-save and needs-upload flags,
// the song being edited with copies of its edit events and pointers to its markers, and its
// bar-and-beat index. Every flag change is announced through notify::callbackDispatcher with a
// pointer to the new value; every selection change with a null payload.
//
// Plain object, GUI thread only; notifications are delivered synchronously inside the operation.
// Change-log and player errors are not caught here.
class EditModel {
public:
    using MarkerRows = std::vector<std::pair<cmn::VeskEvent*, std::string>>;

    // Selects the player's current song for editing, builds its index and takes the editor (which
    // pauses playback) to set needs-upload from the change log's minor version.
    EditModel(std::shared_ptr<ShowManager> showManager, bool oscEnabled);
    EditModel(const EditModel&) = delete;
    EditModel& operator=(const EditModel&) = delete;
    ~EditModel();

    const std::shared_ptr<ShowManager>& GetShowManager() const { return showManager_; }
    bool IsOscEnabled() const { return oscEnabled_; }

    // Written only together with ShowManager::SelectSongLogForEditing and UpdateBarsBeats.
    const std::string& GetCurrentSong() const { return currentSong_; }
    void SetCurrentSong(const std::string& songNumber) { currentSong_ = songNumber; }

    // Replaces the index with one built from the current song's beats, click edits applied.
    void UpdateBarsBeats();
    // A holder keeps a consistent index across a rebuild.
    std::shared_ptr<const BarsBeatsEventSequence> GetBarsBeats() const { return barsBeats_; }

    // Replaces the copies with the current song's edit events; the selection must not point into
    // the old copies.
    const Interface::PanelEvents& LoadPanelEvents();
    const Interface::PanelEvents& GetPanelEvents() const { return panelEvents_; }
    // Replaces the marker pointers with the current song's markers; returns each with its bar text.
    MarkerRows LoadMarkers();
    const std::vector<cmn::VeskEvent*>& GetMarkers() const { return markers_; }

    std::string GetBarString(uint32_t tick) const;
    uint32_t GetSongAudioEndTick() const;

    cmn::VeskEvent* GetSelectedEvent() const { return selectedEvent_; }
    // Selects the panel event equal to `event`, else the marker that is `event`; clears the
    // selection otherwise. Selecting the selected element again notifies nothing.
    void SetSelectedEvent(const cmn::VeskEvent* event);
    // Notifies only when something was selected.
    void ClearSelectedEvent();
    // Deletes the selected event from the change log and clears the selection; an editor failure
    // leaves the selection as it was. Nothing for an OSC cue while OSC is off.
    void DeleteSelectedEvent();
    // True when a panel event equals `event` (never for an OSC cue while OSC is off).
    bool IsKnownEvent(const cmn::VeskEvent* event) const;

    bool NeedsSave() const { return needsSave_; }
    bool NeedsUpload() const { return needsUpload_; }
    // Setting it true counts as one more change of the change log.
    void SetNeedsSave(bool needsSave);
    void SetNeedsUpload(bool needsUpload);
    // How often the change log was marked as needing a save: a change made while a request waited
    // shows as a different count.
    unsigned ChangesMarked() const { return changesMarked_; }

private:
    // The panel event equal to `event`, or null.
    cmn::VeskEvent* FindPanelEvent(const cmn::VeskEvent& event) const;
    bool IsHiddenOscCue(const cmn::VeskEvent& event) const;
    void Select(cmn::VeskEvent* event);

    std::shared_ptr<ShowManager> showManager_;
    cmn::VeskEvent* selectedEvent_ = nullptr;
    bool needsSave_ = false;
    bool needsUpload_ = false;
    unsigned changesMarked_ = 0;
    std::string currentSong_;
    Interface::PanelEvents panelEvents_;
    std::vector<cmn::VeskEvent*> markers_;
    std::shared_ptr<const BarsBeatsEventSequence> barsBeats_;
    bool oscEnabled_ = false;
};

} // namespace vesk::qt
