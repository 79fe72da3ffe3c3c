/*
 * Checks an encoded OSC message against the largest payload one UDP datagram can carry over the IP
 * version of the address. A message that fits yields nothing; otherwise the result is the wording
 * for an error.
 */
#include "vesk_osc/DatagramLimit.h"

#include <QLocale>

namespace vesk::osc {
namespace {

// IPv4 counts its own 20-byte header in the 65535 limit, besides the 8 bytes of UDP; IPv6 leaves
// only the 8 to subtract.
constexpr std::size_t kMaxIpv4Datagram = 65507;
constexpr std::size_t kMaxIpv6Datagram = 65527;

// An IPv4-mapped IPv6 address counts as IPv4, because its datagrams travel over IPv4 and keep the
// smaller limit.
bool IsIpv6Only(const QHostAddress& address)
{
    bool mapped = false;
    address.toIPv4Address(&mapped);
    return address.protocol() == QAbstractSocket::IPv6Protocol && !mapped;
}

std::string Grouped(std::size_t number)
{
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(number)).toStdString();
}

} // namespace

std::optional<std::string> TooLongForOneDatagram(std::size_t messageSize, const QHostAddress& address)
{
    const bool ipv6 = IsIpv6Only(address);
    const std::size_t limit = ipv6 ? kMaxIpv6Datagram : kMaxIpv4Datagram;
    if (messageSize <= limit)
        return std::nullopt;
    return "takes " + Grouped(messageSize) +
           " bytes as an OSC message, and one UDP datagram carries at most " + Grouped(limit) +
           " bytes over " + (ipv6 ? "IPv6" : "IPv4");
}

} // namespace vesk::osc
