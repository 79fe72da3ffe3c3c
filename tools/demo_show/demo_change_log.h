#pragma once

#include <string>

namespace vesk_midi {
class ShowData;
}

namespace demo {

// Id of the show's one output path, also used by "outputpathdevices.json".
inline constexpr const char* kMainOutputPathId = "7d3c1f0e-5b2a-4c61-9a8e-2f4b6d8c0a13";

// Loads the base change log, adds one edit of every kind, a network destination and the output
// path through the core library's editor, and saves it as version 1.0 into the show folder.
// Returns the saved file's path.
std::string SaveDemoChangeLog(const std::string& baseLogPath, const vesk_midi::ShowData& show,
                              const std::string& showFolder);

} // namespace demo
