#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <cstdint>
#include <memory>

namespace vesk::osc {

// Owns a UDP socket and emits one signal per received datagram.
class QUdpSocketWrapper : public QObject {
    Q_OBJECT
public:
    QUdpSocketWrapper();
    ~QUdpSocketWrapper() override;

    bool bind(const QHostAddress& address, std::uint16_t port);
    void close();
    QString errorString() const;

signals:
    void datagramReceived(QByteArray datagram);

public slots:
    // Delivers every pending datagram, in arrival order.
    void onReadyRead();

private:
    std::unique_ptr<QUdpSocket> socket_;
};

} // namespace vesk::osc
