#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/numeric_string_compare.h"
#include "vesk_core/change_log.h"
#include "vesk_core/events.h"
#include "vesk_core/version.h"

namespace vesk_midi {
class ShowData;
}

namespace CL {

class EditHistory;

// A refused edit; what() is the reason shown to the user.
class EditorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~EditorError() override;
};

// There is no recorded operation to answer for.
class EditorHistoryNoActionError : public EditorError {
public:
    using EditorError::EditorError;
    ~EditorHistoryNoActionError() override;
};

// One undoable change of one song log: before is null for an add, after is null for a delete.
struct HistoryItem {
    enum Kind { Add, Modify, Delete };
    std::string song;
    Kind kind = Add;
    std::shared_ptr<cmn::VeskEvent> before, after;
};

// Event codes of the items, ascending, each once.
std::vector<int> GetAffectedCodes(const std::vector<HistoryItem>& items);

// Edits the active change log for the show, with undo and redo. Mutations hold the active log's
// exclusive lock for their whole run, reads the shared lock; failures raise EditorError.
class Editor {
public:
    using ModifiedClickEdits =
        std::map<std::string, std::vector<std::pair<Click, std::string>>, kit::NumericStringCompare>;

    explicit Editor(const vesk_midi::ShowData& show);
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    uint32_t GetBarTickIndex(const std::string& song, const std::string& barLabel) const;
    std::string GetBarString(const std::string& song, uint32_t tick) const;
    ModifiedClickEdits GetModifiedClickEdits() const;
    const std::map<std::string, OutputPath>& GetOutputPathMap() const;
    void SetOutputPath(const OutputPath& p);
    void DeleteOutputPath(const OutputPath& p);
    uint32_t GetTickIndexNotBoundedByExistingCut(uint32_t tick) const;
    uint32_t GetTickIndexNotBoundedByCutAndOneBeatBefore(uint32_t tick) const;

    void SelectSongLogForEditing(const std::string& song);
    void AddEvent(const cmn::VeskEvent& e);
    void EditEventStartEndValues(const cmn::VeskEvent& e, uint32_t start, uint32_t end,
                                 bool adjustLeft = false, bool adjustRight = false);
    void EditEventStringValue(const cmn::VeskEvent& e, const std::string& v);
    void EditEventIntValue(const cmn::VeskEvent& e, int v);
    void EditEventFloatValue(const cmn::VeskEvent& e, double v);
    void EditEventSFXPropertyValues(const cmn::VeskEvent& e, const SfxProperties& p);
    void EditEventOscPropertyValues(const cmn::VeskEvent& e, const OscProperties& p);
    void DeleteEvent(const cmn::VeskEvent& e);
    bool CanUndo() const;
    bool CanRedo() const;
    std::vector<HistoryItem> Undo();
    std::vector<HistoryItem> Redo();
    std::vector<int> GetEditedCodes() const;
    std::string GetSuggestedEventIdAtTick(uint32_t tick, uint8_t code) const;
    std::map<std::string, std::shared_ptr<const cmn::VeskEvent>> GetEventsByEventId() const;
    void UpdateNetworks(const NetworkPathVectorT& networks);
    cmn::VESKVersion GetVersion() const;
    bool ChangelogIsReadOnly() const;

private:
    using EventChange = std::function<std::shared_ptr<cmn::VeskEvent>(const cmn::VeskEvent& stored)>;

    // Replaces the selected song's event that e stands for with change(stored); a start/end
    // change is checked against the song first.
    void ModifyEvent(const cmn::VeskEvent& e, bool valueEdit, const EventChange& change);
    using StoredEventEdit = std::function<void(SongLog& songLog, size_t index, const cmn::VeskEvent& stored)>;
    // Runs edit on the selected song's stored event that e stands for, under the log's write
    // lock; any failure is a refusal.
    void EditStoredEvent(const cmn::VeskEvent& e, const StoredEventEdit& edit);
    // Applies the next undo or redo step to the song it was recorded for.
    std::vector<HistoryItem> StepHistory(bool undo);
    void CheckEditable(const ChangeLog& log) const;
    SongLog& SelectedSongLog(ChangeLog& log) const;
    const SongLog* FindSelectedSongLog(const ChangeLog& log) const;
    void WriteOutputPaths();

    const vesk_midi::ShowData& show_;
    std::string selectedSong_;
    bool songSelected_ = false;
    std::map<std::string, OutputPath> outputPaths_;
    ModifiedClickEdits modifiedClicks_;
    std::unique_ptr<EditHistory> history_;
};

} // namespace CL
