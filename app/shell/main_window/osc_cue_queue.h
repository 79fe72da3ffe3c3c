#pragma once

// The timeline's OSC cues that playback passed while the player stood still, held until play
// resumes. Each is kept with the song that was current when it came; resuming sends those of the
// song that is current then, and drops the rest. GUI thread only.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "vesk_core/events.h"

namespace vesk::qt {

class OscCueQueue {
public:
    struct Entry {
        CL::Osc cue;
        // Always 0: a held cue goes out as soon as playback resumes.
        std::uint32_t delay = 0;
        // Empty when there was no player.
        std::string songNumber;
    };

    void Hold(const CL::Osc& cue, const std::string& songNumber);
    // Empties the queue and returns, in arrival order, the entries of the current song; an entry
    // held without a song belongs to the show's first song.
    std::vector<Entry> TakeForSong(const std::string& currentSong, const std::string& firstSong);
    void Clear();

private:
    std::list<Entry> entries_;
};

} // namespace vesk::qt
