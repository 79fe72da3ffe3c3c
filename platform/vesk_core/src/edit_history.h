#pragma once

#include <optional>
#include <vector>

#include "vesk_core/editor.h"

namespace CL {

// The editor's undo and redo steps and what its most recent operation changed.
class EditHistory {
public:
    enum class Change { Other, StartEnd, Value };

    // A successful change clears the redo steps. A value change joins the step of a start/end
    // change of the same event made just before it.
    void Record(HistoryItem item, Change change);
    // A refused operation: there is nothing to report as edited.
    void RecordRefusal();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    const HistoryItem& NextUndo() const { return undo_.back(); }
    const HistoryItem& NextRedo() const { return redo_.back(); }
    // The next step was applied to the log: move it to the other stack.
    void UndoDone();
    void RedoDone();

    // Codes changed by the most recent operation; EditorHistoryNoActionError when there is none.
    // Asking ends the chance to join the last step.
    std::vector<int> EditedCodes();

private:
    void Finished(const HistoryItem& step, bool joinable);

    std::vector<HistoryItem> undo_;
    std::vector<HistoryItem> redo_;
    std::optional<std::vector<int>> editedCodes_;
    bool lastStepJoinable_ = false;
};

} // namespace CL
