#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vesk_core/events.h"
#include "vesk_core/song_log.h"
#include "vesk_core/timeline.h"

namespace CL {

// Removes the click edits whose value the song does not allow at their start, and returns them
// in their stored order, each with the reason.
std::vector<std::pair<Click, std::string>> RemoveDisallowedClicks(SongLog& log, const TL::Timeline& song);

} // namespace CL
