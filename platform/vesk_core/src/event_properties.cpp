/*
 * Pairs a message text with a network id, moved in at construction and read back by reference, and
 * calls two pairs equal only when both strings match.
 */
#include "vesk_core/event_properties.h"

namespace CL {

OscProperties::OscProperties() = default;

OscProperties::OscProperties(std::string message, std::string networkId)
    : message_(std::move(message))
    , networkId_(std::move(networkId))
{
}

const std::string& OscProperties::Message() const
{
    return message_;
}

const std::string& OscProperties::NetworkId() const
{
    return networkId_;
}

bool OscProperties::operator==(const OscProperties& other) const
{
    return message_ == other.message_ && networkId_ == other.networkId_;
}

} // namespace CL
