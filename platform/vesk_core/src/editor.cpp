/*
 * Applies edits to the selected song in the active change log. An edit method takes exclusive
 * access, checks that editing is allowed, changes the SongLog and then records copies of the event
 * before and after in EditHistory. Undo and Redo apply those copies in one direction or the other.
 * Queries take shared access and hand out copies. SelectSongLogForEditing must succeed before
 * events can be edited.
 */
#include "vesk_core/editor.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "disallowed_clicks.h"
#include "edit_history.h"
#include "editor_refusals.h"
#include "event_changes.h"
#include "song_log_lookup.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/show_data.h"

namespace CL {

namespace {

// Runs a mutation; any failure reaches the caller as EditorError and is recorded as a refusal.
template <class Run>
auto Refusable(EditHistory& history, Run&& run)
{
    // An EditorError is rethrown as it is; from other standard exceptions only the text survives.
    // Both paths record the refusal first, so the codes of an earlier edit are not reported for
    // the failed one.
    try {
        return run();
    } catch (const EditorError&) {
        history.RecordRefusal();
        throw;
    } catch (const std::exception& failure) {
        history.RecordRefusal();
        throw EditorError(failure.what());
    }
}

// The cut of the log that holds the tick, or null.
const Cut* CutHolding(const SongLog& log, uint32_t tick)
{
    // The end tick is outside the cut: one from 480 to 960 holds 480 and 959 but not 960.
    for (const Cut& cut : log.GetCuts()) {
        if (cut.start() <= tick && tick < cut.end())
            return &cut;
    }
    return nullptr;
}

bool UsesEventId(const SongLog& log, const std::string& id)
{
    bool used = false;
    log.ForEachEvent([&](const cmn::VeskEvent& e) { used = used || e.EventId() == id; });
    return used;
}

} // namespace

EditorError::~EditorError() = default;
EditorHistoryNoActionError::~EditorHistoryNoActionError() = default;

std::vector<int> GetAffectedCodes(const std::vector<HistoryItem>& items)
{
    // An added event has no before and a deleted one no after. The set gives sorted codes without
    // repeats, so a modification that keeps its code reports it once.
    std::set<int> codes;
    for (const HistoryItem& item : items) {
        if (item.before)
            codes.insert(item.before->code());
        if (item.after)
            codes.insert(item.after->code());
    }
    return {codes.begin(), codes.end()};
}

Editor::Editor(const vesk_midi::ShowData& show)
    : show_(show)
    , history_(std::make_unique<EditHistory>())
{
    ActiveChangeLogExclusive active;
    ChangeLog& log = active.Get();
    // Every song of the show gets a log here. Clicks removed in this loop bypass the history, so
    // they cannot be undone; they are kept in modifiedClicks_ for GetModifiedClickEdits.
    for (const vesk_midi::SongData& song : show_.GetSongs()) {
        SongLog& songLog = log.AddSongLog(song.GetSongNumber());
        auto removed = RemoveDisallowedClicks(songLog, song.GetTimeline());
        if (!removed.empty())
            modifiedClicks_.emplace(song.GetSongNumber(), std::move(removed));
    }
    // From here on the editor works on its own copy of the paths and writes the whole map back
    // after a change.
    outputPaths_ = log.GetOutputPaths();
}

Editor::~Editor() = default;

uint32_t Editor::GetBarTickIndex(const std::string& song, const std::string& barLabel) const
{
    // Beats are tried in timeline order, so the first beat carrying the label decides the tick.
    for (const TL::BarsBeats& beat : show_.GetSongData(song).GetTimeline().GetBarsBeats()) {
        if (beat.bar_number() == barLabel)
            return beat.tick;
    }
    throw std::out_of_range("Song " + song + " has no bar " + barLabel);
}

std::string Editor::GetBarString(const std::string& song, uint32_t tick) const
{
    const auto& beats = show_.GetSongData(song).GetTimeline().GetBarsBeats().elements();
    if (beats.empty())
        return {};
    // Finds the last beat at or before the tick, which needs beats sorted by tick. With beats at
    // 0, 480 and 960, tick 500 stops at 960 and steps back to 480. A tick ahead of the first beat
    // uses that beat's bar.
    auto after = std::upper_bound(beats.begin(), beats.end(), tick,
                                  [](uint32_t t, const TL::BarsBeats& beat) { return t < beat.tick; });
    return (after == beats.begin() ? after : std::prev(after))->bar_number();
}

Editor::ModifiedClickEdits Editor::GetModifiedClickEdits() const
{
    return modifiedClicks_;
}

const std::map<std::string, OutputPath>& Editor::GetOutputPathMap() const
{
    return outputPaths_;
}

void Editor::SetOutputPath(const OutputPath& p)
{
    outputPaths_.insert_or_assign(p.GetId(), p);
    WriteOutputPaths();
}

void Editor::DeleteOutputPath(const OutputPath& p)
{
    if (outputPaths_.erase(p.GetId()) != 0)
        WriteOutputPaths();
}

// Follows adjoining or overlapping cuts to their end: with cuts 100-200 and 200-300, tick 150
// moves to 200 and then to 300. Without a selected song or a log for it the tick comes back
// unchanged.
uint32_t Editor::GetTickIndexNotBoundedByExistingCut(uint32_t tick) const
{
    ActiveChangeLogShared active;
    const SongLog* log = FindSelectedSongLog(active.Get());
    if (log == nullptr)
        return tick;
    // Each step moves strictly later, so this ends.
    while (const Cut* cut = CutHolding(*log, tick))
        tick = cut->end();
    return tick;
}

uint32_t Editor::GetTickIndexNotBoundedByCutAndOneBeatBefore(uint32_t tick) const
{
    uint32_t cutStart = 0;
    {
        ActiveChangeLogShared active;
        const SongLog* log = FindSelectedSongLog(active.Get());
        const Cut* cut = log == nullptr ? nullptr : CutHolding(*log, tick);
        if (cut == nullptr)
            return tick;
        // Copied out because the cut belongs to the log, and access to that ends with this block.
        cutStart = cut->start();
    }
    // Ends as the last beat strictly before the cut: with beats at 0, 480 and 960, a cut starting
    // at 960 gives 480. It stays 0 when no beat comes earlier.
    uint32_t beatBefore = 0;
    for (const TL::BarsBeats& beat : show_.GetSongData(selectedSong_).GetTimeline().GetBarsBeats()) {
        if (beat.tick >= cutStart)
            break;
        beatBefore = beat.tick;
    }
    return beatBefore;
}

void Editor::SelectSongLogForEditing(const std::string& song)
{
    // An unknown song leaves the previous selection in place. This check runs outside Refusable,
    // so the history does not change either.
    if (!show_.SongExists(song))
        throw refusal::UnknownSong(song);
    selectedSong_ = show_.GetActualSongNumber(song);
    songSelected_ = true;
}

void Editor::AddEvent(const cmn::VeskEvent& e)
{
    // The copy can receive an id without touching the caller's event, and the history later shares
    // it.
    auto added = CopyVeskEvent(e);
    Refusable(*history_, [&] {
        ActiveChangeLogExclusive active;
        ChangeLog& log = active.Get();
        CheckEditable(log);
        if (!SongLog::IsKnownCode(added->code()))
            throw refusal::UnknownKind(added->code());
        changes::CheckPlacement(*added, show_.GetSongData(selectedSong_).GetTimeline());
        SongLog& songLog = SelectedSongLog(log);
        // A generated id is free in all songs, while a supplied one is compared with the selected
        // song's events only.
        if (added->EventId().empty()) {
            added->set_event_id(log.FirstFreeEventId());
        } else if (UsesEventId(songLog, added->EventId())) {
            throw refusal::DuplicateId(added->EventId());
        }
        // The log changes before the step is recorded, so a failed insertion leaves nothing to
        // undo.
        songLog.AddEvent(*added);
        history_->Record({selectedSong_, HistoryItem::Add, nullptr, added}, EditHistory::Change::Other);
    });
}

void Editor::EditEventStartEndValues(const cmn::VeskEvent& e, uint32_t start, uint32_t end, bool adjustLeft,
                                     bool adjustRight)
{
    ModifyEvent(e, false, [&](const cmn::VeskEvent& stored) {
        return changes::WithStartEnd(stored, start, end, adjustLeft, adjustRight);
    });
}

void Editor::EditEventStringValue(const cmn::VeskEvent& e, const std::string& v)
{
    ModifyEvent(e, true, [&](const cmn::VeskEvent& stored) { return changes::WithString(stored, v); });
}

void Editor::EditEventIntValue(const cmn::VeskEvent& e, int v)
{
    ModifyEvent(e, true, [&](const cmn::VeskEvent& stored) { return changes::WithInt(stored, v); });
}

void Editor::EditEventFloatValue(const cmn::VeskEvent& e, double v)
{
    ModifyEvent(e, true, [&](const cmn::VeskEvent& stored) { return changes::WithFloat(stored, v); });
}

void Editor::EditEventSFXPropertyValues(const cmn::VeskEvent& e, const SfxProperties& p)
{
    ModifyEvent(e, true, [&](const cmn::VeskEvent& stored) { return changes::WithSfx(stored, p); });
}

void Editor::EditEventOscPropertyValues(const cmn::VeskEvent& e, const OscProperties& p)
{
    ModifyEvent(e, true, [&](const cmn::VeskEvent& stored) { return changes::WithOsc(stored, p); });
}

void Editor::DeleteEvent(const cmn::VeskEvent& e)
{
    EditStoredEvent(e, [&](SongLog& songLog, size_t index, const cmn::VeskEvent& stored) {
        // Copied before the removal, because stored refers to the log's own event.
        auto removed = CopyVeskEvent(stored);
        songLog.RemoveEvent(removed->code(), index);
        history_->Record({selectedSong_, HistoryItem::Delete, removed, nullptr}, EditHistory::Change::Other);
    });
}

bool Editor::CanUndo() const
{
    return history_->CanUndo();
}

bool Editor::CanRedo() const
{
    return history_->CanRedo();
}

std::vector<HistoryItem> Editor::Undo()
{
    return StepHistory(true);
}

std::vector<HistoryItem> Editor::Redo()
{
    return StepHistory(false);
}

// Although const, this call changes the history: a later value edit can no longer join the last
// step.
std::vector<int> Editor::GetEditedCodes() const
{
    return history_->EditedCodes();
}

// Neither tick nor code affects the suggestion. Nothing reserves the id, so asking twice without
// adding an event gives the same one.
std::string Editor::GetSuggestedEventIdAtTick(uint32_t, uint8_t) const
{
    ActiveChangeLogShared active;
    return active.Get().FirstFreeEventId();
}

std::map<std::string, std::shared_ptr<const cmn::VeskEvent>> Editor::GetEventsByEventId() const
{
    std::map<std::string, std::shared_ptr<const cmn::VeskEvent>> events;
    ActiveChangeLogShared active;
    if (const SongLog* log = FindSelectedSongLog(active.Get())) {
        // Events without an id are left out, and the first event keeps its place if an id repeats.
        // The copies remain usable after access to the log ends.
        log->ForEachEvent([&events](const cmn::VeskEvent& e) {
            if (!e.EventId().empty())
                events.emplace(e.EventId(), CopyVeskEvent(e));
        });
    }
    return events;
}

void Editor::UpdateNetworks(const NetworkPathVectorT& networks)
{
    // Network changes skip the history and need no selected song, so only the read-only state is
    // checked.
    ActiveChangeLogExclusive active;
    ChangeLog& log = active.Get();
    if (log.IsReadOnly())
        throw refusal::ReadOnly();
    log.SetNetworks(networks);
}

cmn::VESKVersion Editor::GetVersion() const
{
    ActiveChangeLogShared active;
    return active.Get().GetVersion();
}

bool Editor::ChangelogIsReadOnly() const
{
    ActiveChangeLogShared active;
    return active.Get().IsReadOnly();
}

void Editor::ModifyEvent(const cmn::VeskEvent& e, bool valueEdit, const EventChange& change)
{
    EditStoredEvent(e, [&](SongLog& songLog, size_t index, const cmn::VeskEvent& stored) {
        const auto before = CopyVeskEvent(stored);
        const auto after = change(*before);
        // An edit that changes nothing records no step, keeps the redo steps and leaves the
        // reported codes as they were.
        if (*after == *before)
            return;
        // Value edits leave start and end alone, so only moved events need their placement
        // checked.
        if (!valueEdit)
            changes::CheckPlacement(*after, show_.GetSongData(selectedSong_).GetTimeline());
        songLog.ReplaceEvent(before->code(), index, *after);
        history_->Record({selectedSong_, HistoryItem::Modify, before, after},
                         valueEdit ? EditHistory::Change::Value : EditHistory::Change::StartEnd);
    });
}

void Editor::EditStoredEvent(const cmn::VeskEvent& e, const StoredEventEdit& edit)
{
    const auto target = CopyVeskEvent(e);
    Refusable(*history_, [&] {
        // Held through both the lookup and the edit, so the index cannot go stale in between.
        ActiveChangeLogExclusive active;
        ChangeLog& log = active.Get();
        CheckEditable(log);
        SongLog& songLog = SelectedSongLog(log);
        const size_t index = FindStoredEvent(songLog, *target);
        edit(songLog, index, songLog.EventAt(target->code(), index));
    });
}

std::vector<HistoryItem> Editor::StepHistory(bool undo)
{
    return Refusable(*history_, [&] {
        if (undo ? !history_->CanUndo() : !history_->CanRedo())
            throw EditorHistoryNoActionError(undo ? "There is nothing to undo."
                                                  : "There is nothing to redo.");
        ActiveChangeLogExclusive active;
        ChangeLog& log = active.Get();
        // A copy is needed because UndoDone and RedoDone move the item to the other stack, while
        // the step is still returned below.
        const HistoryItem step = undo ? history_->NextUndo() : history_->NextRedo();
        // Undoing an addition has a null target and so takes the event out; undoing a deletion has
        // a null source and puts it back.
        const auto& from = undo ? step.after : step.before;
        const auto& to = undo ? step.before : step.after;
        // Uses the song stored in the step, which may differ from the selected one. If this
        // throws, the step stays on its stack.
        ApplyEventChange(log.AddSongLog(step.song), from.get(), to.get());
        if (undo)
            history_->UndoDone();
        else
            history_->RedoDone();
        return std::vector<HistoryItem>{step};
    });
}

void Editor::CheckEditable(const ChangeLog& log) const
{
    // The read-only refusal wins when no song is selected either.
    if (log.IsReadOnly())
        throw refusal::ReadOnly();
    if (!songSelected_)
        throw refusal::NoSongSelected();
}

SongLog& Editor::SelectedSongLog(ChangeLog& log) const
{
    return log.AddSongLog(selectedSong_);
}

// Returns null where SelectedSongLog would create an entry, so queries with shared access never
// alter the log.
const SongLog* Editor::FindSelectedSongLog(const ChangeLog& log) const
{
    if (!songSelected_ || !log.HasSongLog(selectedSong_))
        return nullptr;
    return &log.GetSongLog(selectedSong_);
}

void Editor::WriteOutputPaths()
{
    ActiveChangeLogExclusive active;
    active.Get().SetOutputPaths(outputPaths_);
}

} // namespace CL
