#include "output_paths/unique_path_name.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace vesk::qt {
namespace {

bool IsWhiteSpace(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

// The number a taken name gives `name`: 1 for the name itself, N for the name, one white-space
// character and the digits of N; nothing for any other name, or a number too large to count on.
std::optional<std::uint64_t> NumberOf(std::string_view name, std::string_view taken)
{
    if (taken.substr(0, name.size()) != name)
        return std::nullopt;
    if (taken.size() == name.size())
        return 1;
    const std::string_view digits = taken.substr(name.size() + 1);
    if (!IsWhiteSpace(taken[name.size()]) || digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || number == std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    return number;
}

} // namespace

std::string MakeUniqueName(const std::string& name, const std::vector<std::string>& takenNames)
{
    std::uint64_t greatest = 0;
    for (const std::string& taken : takenNames)
        greatest = std::max(greatest, NumberOf(name, taken).value_or(0));
    return greatest == 0 ? name : name + " " + std::to_string(greatest + 1);
}

} // namespace vesk::qt
