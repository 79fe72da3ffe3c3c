/*
 * Goes over the candidates once, keeping in a map the index of the best one per kind and column
 * span, and then turns the surviving indices into flags in input order.
 */
#include "timeline/column_choice.h"

#include <cstddef>
#include <map>
#include <tuple>

namespace vesk::qt {

std::vector<bool> ChooseOnePerColumn(const std::vector<ColumnCandidate>& candidates)
{
    std::map<std::tuple<int, int64_t, int64_t>, std::size_t> chosen;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const ColumnCandidate& candidate = candidates[i];
        const auto [place, added] = chosen.try_emplace({candidate.kind, candidate.first, candidate.last}, i);
        // Ranks 2, 1, 1 on one key choose index 1.
        if (!added && candidate.rank < candidates[place->second].rank)
            place->second = i;
    }
    std::vector<bool> shown(candidates.size(), false);
    for (const auto& entry : chosen)
        shown[entry.second] = true;
    return shown;
}

} // namespace vesk::qt
