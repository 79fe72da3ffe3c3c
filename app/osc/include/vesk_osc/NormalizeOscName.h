#pragma once

#include <string>

namespace vesk::osc {

// The form a name takes inside an OSC address: ASCII lower case, with non-ASCII bytes,
// the OSC pattern characters and the space replaced by '_'.
std::string NormalizeOscName(const std::string& name);

} // namespace vesk::osc
