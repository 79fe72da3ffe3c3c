/*
 * Wraps a UDP socket and turns its notice of waiting data into one signal per datagram, carrying
 * the bytes. Binding, closing and error texts pass straight through.
 */
#include "vesk_osc/QUdpSocketWrapper.h"

namespace vesk::osc {

QUdpSocketWrapper::QUdpSocketWrapper()
    : socket_(std::make_unique<QUdpSocket>())
{
    connect(socket_.get(), &QUdpSocket::readyRead, this, &QUdpSocketWrapper::onReadyRead);
}

QUdpSocketWrapper::~QUdpSocketWrapper() = default;

bool QUdpSocketWrapper::bind(const QHostAddress& address, std::uint16_t port)
{
    return socket_->bind(address, port, QAbstractSocket::DefaultForPlatform);
}

void QUdpSocketWrapper::close()
{
    socket_->close();
}

QString QUdpSocketWrapper::errorString() const
{
    return socket_->errorString();
}

void QUdpSocketWrapper::onReadyRead()
{
    // Qt does not repeat readyRead while a datagram is left waiting, so the queue is emptied here.
    while (socket_->hasPendingDatagrams()) {
        QByteArray datagram(socket_->pendingDatagramSize(), Qt::Uninitialized);
        const qint64 size = socket_->readDatagram(datagram.data(), datagram.size());
        if (size < 0)
            break;
        // Cuts the buffer to what was really read, so no uninitialised bytes are sent on.
        datagram.truncate(size);
        emit datagramReceived(datagram);
    }
}

} // namespace vesk::osc
