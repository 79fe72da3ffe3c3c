#include "vesk_osc/OscUdpClient.h"

#include "vesk_osc/DatagramLimit.h"
#include "vesk_osc/EscapeNonPrintable.h"
#include "vesk_osc/OscEncoder.h"

#include <QMetaType>

#include <stdexcept>
#include <string>

namespace vesk::osc {
namespace {

// How much of a command that cannot be sent its report shows.
constexpr qsizetype kShownCommand = 60;

} // namespace

OscUdpClient::OscUdpClient()
    : socket_(std::make_unique<QUdpSocket>())
{
    qRegisterMetaType<QAbstractSocket::SocketError>();
    connect(socket_.get(), &QUdpSocket::errorOccurred, this, &OscUdpClient::onSocketError);
}

OscUdpClient::~OscUdpClient() = default;

bool OscUdpClient::send(const QString& command, const QHostAddress& address, std::uint16_t port)
{
    // Stray white space around a typed cue would otherwise become part of the address.
    const QString trimmed = command.trimmed();
    const QByteArray datagram = EncodeOscCommand(trimmed);
    // A null address (an unparsable IP text) reaches nobody.
    if (datagram.isEmpty() || address.isNull())
        return false;
    if (const auto tooLong = TooLongForOneDatagram(static_cast<std::size_t>(datagram.size()), address))
        throw std::runtime_error("\"" + EscapeNonPrintable(trimmed.left(kShownCommand).toStdString()) +
                                 "...\" " + *tooLong);
    return socket_->writeDatagram(datagram, address, port) == datagram.size();
}

void OscUdpClient::onSocketError(QAbstractSocket::SocketError error)
{
    emit onError(QStringLiteral("OSC Socket Error Occured (%1): %2")
                     .arg(static_cast<int>(error))
                     .arg(socket_->errorString()));
}

} // namespace vesk::osc
