/*
 * Checks each click against the values the timeline allows at its start tick, gathers the
 * offenders with a reason, and then takes them out of the log by position.
 */
#include "disallowed_clicks.h"

#include <algorithm>

namespace CL {

std::vector<std::pair<Click, std::string>> RemoveDisallowedClicks(SongLog& log, const TL::Timeline& song)
{
    std::vector<std::pair<Click, std::string>> removed;
    std::vector<size_t> positions;
    const auto& clicks = log.GetClicks();
    for (size_t i = 0; i < clicks.size(); ++i) {
        const int value = clicks[i].int_value();
        const std::vector<int> allowed = song.GetAllowedClickValuesAtTickIndex(clicks[i].start());
        if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
            removed.emplace_back(clicks[i], "Click value " + std::to_string(value) + " is not allowed here.");
            positions.push_back(i);
        }
    }
    // Removal runs from the back because it shifts later positions: with 1 and 3 to remove, taking
    // 1 first would move the other to 2.
    for (auto position = positions.rbegin(); position != positions.rend(); ++position)
        log.RemoveEvent(Click::evt_code, *position);
    return removed;
}

} // namespace CL
