#pragma once

// Opens the main window's edit tools, one of each kind at most: opening a kind again replaces the
// open tool. The kinds are one table keyed by the event code of their edits. The open tools are
// the main window controller's fields; a tool is a Qt child of that controller and is deleted
// later when its window closes. Made for one call; GUI thread only.

#include <QPointer>

#include <cstdint>

#include "vesk_core/timeline.h"
#include "vesk_core/vesk_event.h"

namespace vesk::qt {

class MusicalMainController;

class EditToolOpener {
public:
    explicit EditToolOpener(MusicalMainController& owner);

    // The tool of that kind, to create an edit between two ticks of the window (a tool placed at
    // one point takes the first).
    void Create(std::uint8_t eventCode, int start, int end);
    // The tool of that kind on an existing edit; nothing for a null event.
    void Edit(std::uint8_t eventCode, cmn::VeskEvent* event);
    void Close(std::uint8_t eventCode);
    void CloseAll();

private:
    // Calls `visit` with each kind of edit that has a tool.
    template <class Visit>
    void ForEachKind_(Visit visit);
    // Makes a new tool in place of the open one, opens it with `open`, connects it and its closing
    // signal; `followValues` also connects its valuesUpdated to the controller's
    // onEditValueUpdated. A failure is shown as "Edit Failed".
    template <class Tool, class Open>
    void Open_(QPointer<Tool>& tool, Open open, void (Tool::*closingSignal)(),
               void (MusicalMainController::*closingSlot)(), bool followValues);
    template <class Tool>
    void Close_(QPointer<Tool>& tool);
    // The nearest bar and beat of a tick of the window (a negative tick is the song's tick 0).
    TL::BarsBeats BarBeatAt_(int tick, bool includeClickEdits) const;

    MusicalMainController& owner_;
};

} // namespace vesk::qt
