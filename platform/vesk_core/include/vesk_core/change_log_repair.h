#pragma once

#include <cstdint>
#include <string>

namespace vesk_midi {
class ShowData;
}

namespace CL {

// Swaps start and end of every paired event of the active change log whose end lies before its
// start, under the exclusive lock. Returns how many it swapped; description gets one line per
// repair ("Song S: <Name> <id> start A end B was reversed.\n"), or "" when none.
uint32_t FixInvertedPairedEvents(const vesk_midi::ShowData& show, std::string& description);

} // namespace CL
