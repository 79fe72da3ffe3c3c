/*
 * Keeps a list of note-offs with their deadlines, filled by Observe, trimmed by ForgetBefore and
 * emptied by Take.
 */
#include "pending_note_offs.h"

#include <algorithm>

void PendingNoteOffs::Observe(const uint8_t* bytes, size_t size, TimePoint deadline)
{
    if (size != 3)
        return;
    const sequencer::ScheduledEvent event{0, {bytes[0], bytes[1], bytes[2]}, 3};
    // Stored with a plain 0x80 status: channel 2 gives 0x82.
    if (event.IsNoteOff())
        noteOffs_.push_back({deadline, static_cast<uint8_t>(0x80 | event.Channel()), bytes[1]});
}

void PendingNoteOffs::ForgetBefore(TimePoint time)
{
    std::erase_if(noteOffs_, [time](const NoteOff& noteOff) { return noteOff.deadline < time; });
}

void PendingNoteOffs::Take(TimePoint from, std::vector<sequencer::ScheduledEvent>& messages)
{
    messages.clear();
    for (const NoteOff& noteOff : noteOffs_) {
        // A deadline equal to the given time counts as unsent.
        if (noteOff.deadline >= from)
            messages.push_back({0, {noteOff.status, noteOff.note, 0}, 3});
    }
    noteOffs_.clear();
}
