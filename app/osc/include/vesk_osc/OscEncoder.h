#pragma once

#include <QByteArray>
#include <QString>

namespace vesk::osc {

// Encodes a command line ("/address arg1 \"a string\" 2.5") as one OSC 1.0 datagram.
// An empty command gives an empty datagram; every other text gives a datagram.
QByteArray EncodeOscCommand(const QString& command);

} // namespace vesk::osc
