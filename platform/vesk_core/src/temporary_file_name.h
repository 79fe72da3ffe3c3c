#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the program names its temporary files: the target's name, the marker ".vesk-tmp-" and twelve
// random letters or digits.
namespace vesk::temporary_name {

inline constexpr std::string_view kMarker = ".vesk-tmp-";
inline constexpr std::size_t kRandomLength = 12;

// The target's path with its name shortened (never inside a UTF-8 character) where the name, the
// marker and the random part would pass the folder's name limit, followed by the marker.
std::string PrefixFor(const std::string& target);

// Twelve random letters or digits.
std::string RandomPart();

} // namespace vesk::temporary_name
