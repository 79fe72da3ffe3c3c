#pragma once

#include <string_view>

namespace vesk::audio {

// The audio settings show this text for "no device chosen"; no listed device may carry it.
inline constexpr std::string_view kDefaultEntryName = "(default)";

} // namespace vesk::audio
