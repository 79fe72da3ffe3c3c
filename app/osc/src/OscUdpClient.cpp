#include "vesk_osc/OscUdpClient.h"

#include "vesk_osc/OscEncoder.h"

#include <QMetaType>

namespace vesk::osc {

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
    const QByteArray datagram = EncodeOscCommand(command.trimmed());
    // A null address (an unparsable IP text) reaches nobody.
    if (datagram.isEmpty() || address.isNull())
        return false;
    return socket_->writeDatagram(datagram, address, port) == datagram.size();
}

void OscUdpClient::onSocketError(QAbstractSocket::SocketError error)
{
    emit onError(QStringLiteral("OSC Socket Error Occured (%1): %2")
                     .arg(static_cast<int>(error))
                     .arg(socket_->errorString()));
}

} // namespace vesk::osc
