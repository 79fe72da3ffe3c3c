#pragma once

#include <cstddef>
#include <string_view>

// How WriteBinaryFile names its temporary files: the target's name, ".tmp-" and the six letters
// or digits mkstemp puts in place of "XXXXXX".
namespace vesk::temporary_name {

inline constexpr std::string_view kSuffixStart = ".tmp-";
inline constexpr std::size_t kRandomLength = 6;

bool IsTemporaryFileName(std::string_view name);

} // namespace vesk::temporary_name
