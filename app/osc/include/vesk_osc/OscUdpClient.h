#pragma once

#include <QAbstractSocket>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUdpSocket>

#include <cstdint>
#include <memory>

namespace vesk::osc {

// Sends single OSC commands as datagrams from an unbound UDP socket.
class OscUdpClient : public QObject {
    Q_OBJECT
public:
    OscUdpClient();
    ~OscUdpClient() override;

    // Encodes the trimmed command and sends it; true only when the whole datagram was written.
    // std::runtime_error, naming the command's start, when its message is longer than one UDP
    // datagram to that address carries.
    bool send(const QString& command, const QHostAddress& address, std::uint16_t port);

signals:
    void onError(QString errorDescription);

public slots:
    void onSocketError(QAbstractSocket::SocketError error);

private:
    std::unique_ptr<QUdpSocket> socket_;
};

} // namespace vesk::osc
