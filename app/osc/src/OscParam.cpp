/*
 * Maps type tags to argument types and supplies the value conversions. The base versions throw and
 * the concrete types override the ones they support, so asking a string for a number raises an
 * exception, which the command processor reports.
 */
#include "vesk_osc/OscParam.h"

#include <cstdio>
#include <stdexcept>

namespace vesk::osc {

// An unlisted tag gives Unknown instead of throwing here; reading its argument is what fails.
OscParamType OscParamTypeFromTag(char tag)
{
    switch (tag) {
    case 'i':
        return OscParamType::Int32;
    case 'f':
        return OscParamType::Float32;
    case 's':
        return OscParamType::String;
    case 'b':
        return OscParamType::Blob;
    default:
        return OscParamType::Unknown;
    }
}

std::string OscParam::toString() const
{
    throw std::runtime_error("Parameter does not convert to string.");
}

std::int32_t OscParam::toInt32() const
{
    throw std::runtime_error("Parameter does not convert to int32.");
}

float OscParam::toFloat32() const
{
    throw std::runtime_error("Parameter does not convert to float32.");
}

std::string OscInt32::toString() const
{
    return std::to_string(value);
}
std::int32_t OscInt32::toInt32() const
{
    return value;
}
float OscInt32::toFloat32() const
{
    // A float holds 24 significant bits, so larger integers may be rounded: 16777217 becomes
    // 16777216.
    return static_cast<float>(value);
}

std::string OscFloat32::toString() const
{
    // "%f" of the largest float needs 47 characters.
    char text[64];
    // There are six decimals whatever the value: 0.5 gives 0.500000.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

float OscFloat32::toFloat32() const
{
    return value;
}

std::string OscString::toString() const
{
    return value;
}

} // namespace vesk::osc
