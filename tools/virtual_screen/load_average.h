#pragma once

#include <string>

namespace vesk::fixtures {

// The machine's load average over 1, 5 and 15 minutes as "a b c", or "unknown".
std::string LoadAverage();

} // namespace vesk::fixtures
