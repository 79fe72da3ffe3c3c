/*
 * Keeps OSC cues together with their song and hands back those due for the current one, emptying
 * itself each time.
 */
#include "main_window/osc_cue_queue.h"

namespace vesk::qt {

void OscCueQueue::Hold(const CL::Osc& cue, const std::string& songNumber)
{
    entries_.push_back({cue, 0, songNumber});
}

std::vector<OscCueQueue::Entry> OscCueQueue::TakeForSong(const std::string& currentSong,
                                                         const std::string& firstSong)
{
    std::vector<Entry> due;
    for (Entry& entry : entries_) {
        const bool current =
            entry.songNumber.empty() ? currentSong == firstSong : entry.songNumber == currentSong;
        if (current)
            due.push_back(std::move(entry));
    }
    // Drops the moved-from entries and other songs' cues alike, so none resurfaces later.
    entries_.clear();
    return due;
}

void OscCueQueue::Clear()
{
    entries_.clear();
}

} // namespace vesk::qt
