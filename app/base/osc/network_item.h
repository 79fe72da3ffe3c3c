#pragma once

#include <QString>

#include "osc/dual_role_item.h"

namespace vesk {

// One OSC network destination as the destination lists show it: its name, and its address, port
// and mode in one text ("127.0.0.1:8001, UDP").
class NetworkItem : public DualRoleItem {
public:
    QString first() const override;
    QString second() const override;

    int port = 8001;
    QString name = QStringLiteral("Network Destination");
    QString ipAddress = QStringLiteral("127.0.0.1");
    QString networkId;
    QString mode = QStringLiteral("udp");
};

} // namespace vesk
