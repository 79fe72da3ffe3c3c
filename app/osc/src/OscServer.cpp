/*
 * Listens on a UDP port and passes each decoded message to the command processor, which owns the
 * handler. The constructor either leaves the socket bound or throws; after that the socket's
 * signal drives the work. A datagram that cannot be decoded is reported on standard error and
 * dropped, and later ones are still handled.
 */
#include "vesk_osc/OscServer.h"

#include "vesk_osc/EscapeNonPrintable.h"
#include "vesk_osc/OscDecoder.h"

#include <QDebug>
#include <QHostAddress>

#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace vesk::osc {

OscServer::OscServer(int port, std::unique_ptr<OscProcInterface> handler)
    : socket_(std::make_unique<QUdpSocketWrapper>())
    , processor_(std::make_unique<OscCommandProcessor>(std::move(handler)))
{
    // Checked before the cast to 16 bits, which would turn 65536 into 0, and binding to 0 lets the
    // system choose a port.
    if (port < 1 || port > 65535)
        throw std::runtime_error("Unable to use OSC server port " + std::to_string(port) +
                                 ": the port must be between 1 and 65535.");
    // Connected before binding, so the slot is in place when the first datagram arrives.
    connect(socket_.get(), &QUdpSocketWrapper::datagramReceived, this, &OscServer::onDatagramReceived);
    if (!socket_->bind(QHostAddress::Any, static_cast<std::uint16_t>(port))) {
        const std::string text = "Unable to bind to OSC server port " + std::to_string(port) + ": " +
                                 socket_->errorString().toStdString();
        qDebug().noquote() << QString::fromStdString(text);
        throw std::runtime_error(text);
    }
    port_ = static_cast<std::uint16_t>(port);
    std::cout << "****Opening port " << port_ << std::endl;
}

OscServer::~OscServer()
{
    // The socket closes before the processor goes, since an arriving datagram would still need the
    // processor.
    socket_->close();
    std::cout << "****Closing port " << port_ << std::endl;
    processor_.reset();
    socket_.reset();
}

void OscServer::onDatagramReceived(QByteArray datagram)
{
    std::optional<OscMessage> message;
    try {
        std::size_t consumed = 0;
        message = DecodeOscMessage(datagram.constData(), static_cast<std::size_t>(datagram.size()), consumed);
    } catch (const std::exception& e) {
        std::cerr << EscapeNonPrintable(e.what()) << "\n";
        return;
    }
    // This stands outside the try block because the processor reports its failures through the
    // handler.
    processor_->Process(*message);
}

} // namespace vesk::osc
