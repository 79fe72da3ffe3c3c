/*
 * Converts product types to names and back through one table, so an added entry serves both
 * directions; a value or text not in the table falls back to "None" or PRODUCT_TYPE_NONE without
 * an error.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "vesk_core/core_types.h"

namespace vesk::core {

namespace {

const std::array<std::pair<ProductType, const char*>, 3> kNames{{
    {PRODUCT_TYPE_NONE, "None"},
    {PRODUCT_TYPE_ORVELO, "Orvelo"},
    {PRODUCT_TYPE_QUENTA, "Quenta"},
}};

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    // Passing both end iterators makes texts of different length unequal, so a mere prefix does
    // not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

} // namespace

std::string ProductTypeName(ProductType type)
{
    for (const auto& [value, name] : kNames) {
        if (value == type)
            return name;
    }
    return "None";
}

ProductType ProductTypeFromName(const std::string& name)
{
    for (const auto& [value, text] : kNames) {
        if (EqualIgnoringCase(name, text))
            return value;
    }
    return PRODUCT_TYPE_NONE;
}

} // namespace vesk::core
