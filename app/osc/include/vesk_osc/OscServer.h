#pragma once

#include "vesk_osc/OscCommandProcessor.h"
#include "vesk_osc/OscProcInterface.h"
#include "vesk_osc/QUdpSocketWrapper.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>

namespace vesk::osc {

// Listens on a UDP port on every local address and dispatches each decoded datagram.
// Nothing is sent back. The commands are not authenticated.
class OscServer : public QObject {
    Q_OBJECT
public:
    // Throws std::runtime_error when the port is outside 1 to 65535 or cannot be bound.
    OscServer(int port, std::unique_ptr<OscProcInterface> handler);
    ~OscServer() override;

public slots:
    void onDatagramReceived(QByteArray datagram);

private:
    std::unique_ptr<QUdpSocketWrapper> socket_;
    std::unique_ptr<OscCommandProcessor> processor_;
    std::uint16_t port_ = 0;
};

} // namespace vesk::osc
