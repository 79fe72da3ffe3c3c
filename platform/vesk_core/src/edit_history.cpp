/*
 * Keeps undo and redo as two stacks of before/after steps. Each recorded, undone or redone step
 * also sets the codes reported as edited and whether the next value change may join it.
 */
#include "edit_history.h"

#include <utility>

namespace CL {

namespace {

bool SameEvent(const HistoryItem& a, const HistoryItem& b)
{
    return a.after && b.after && a.song == b.song && a.after->code() == b.after->code() &&
           a.after->EventId() == b.after->EventId();
}

} // namespace

void EditHistory::Record(HistoryItem item, Change change)
{
    redo_.clear();
    // The flag implies that undo_ is not empty. The joined step keeps its old before and takes the
    // new after, so one undo reverts both changes.
    if (change == Change::Value && lastStepJoinable_ && SameEvent(undo_.back(), item)) {
        undo_.back().after = std::move(item.after);
        Finished(undo_.back(), false);
        return;
    }
    undo_.push_back(std::move(item));
    Finished(undo_.back(), change == Change::StartEnd);
}

void EditHistory::RecordRefusal()
{
    editedCodes_.reset();
    lastStepJoinable_ = false;
}

void EditHistory::UndoDone()
{
    // The caller must have checked CanUndo, since back() needs an element.
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
    Finished(redo_.back(), false);
}

void EditHistory::RedoDone()
{
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    Finished(undo_.back(), false);
}

std::vector<int> EditHistory::EditedCodes()
{
    lastStepJoinable_ = false;
    if (!editedCodes_)
        throw EditorHistoryNoActionError("No edit has been made.");
    return *editedCodes_;
}

void EditHistory::Finished(const HistoryItem& step, bool joinable)
{
    editedCodes_ = GetAffectedCodes({step});
    lastStepJoinable_ = joinable;
}

} // namespace CL
