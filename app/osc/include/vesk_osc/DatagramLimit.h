#pragma once

#include <QHostAddress>

#include <cstddef>
#include <optional>
#include <string>

namespace vesk::osc {

// Why an OSC message of that size cannot go to the address in one UDP datagram, which carries at
// most 65,507 bytes over IPv4 and 65,527 over IPv6 (an IPv4 address mapped into IPv6 goes over
// IPv4): "takes 70,016 bytes as an OSC message, and one UDP datagram carries at most 65,507 bytes
// over IPv4". Nothing when it fits.
std::optional<std::string> TooLongForOneDatagram(std::size_t messageSize, const QHostAddress& address);

} // namespace vesk::osc
