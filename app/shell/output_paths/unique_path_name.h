#pragma once

#include <string>
#include <vector>

namespace vesk::qt {

// A name for a new output path beside the taken ones. A taken name counts when it is `name` (as 1)
// or `name`, one white-space character and a number; the result is `name`, a blank and one more
// than the greatest count, or `name` itself when the greatest is 0 or none counts. Names are
// compared as literal text.
std::string MakeUniqueName(const std::string& name, const std::vector<std::string>& takenNames);

} // namespace vesk::qt
