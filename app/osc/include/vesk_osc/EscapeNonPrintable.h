#pragma once

#include <string>
#include <string_view>

namespace vesk::osc {

// Copy of `text` for a terminal or log: control bytes, DEL, C1 controls and bytes that are not
// valid UTF-8 become "\xNN"; printable ASCII and valid UTF-8 characters are kept.
std::string EscapeNonPrintable(std::string_view text);

} // namespace vesk::osc
