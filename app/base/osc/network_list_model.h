#pragma once

#include <QString>

#include <memory>

#include "osc/dual_roled_list_model.h"
#include "osc/network_item.h"
#include "vesk_core/change_log.h"

namespace vesk {

// The show's OSC network destinations as a list the windows edit: rows of NetworkItem with the
// roles "name", "ipAddress", "networkId", "mode" and "port" beside the two-text roles. Edits stay
// here until the owner turns the rows back into destinations. GUI thread only.
class NetworkListModel : public DualRoledListModel {
    Q_OBJECT

public:
    enum NetworkRole { NameRole = SecondRole + 1, IpAddressRole, NetworkIdRole, ModeRole, PortRole };

    // One row per destination, in order; every row's mode is "udp".
    explicit NetworkListModel(const CL::NetworkPathVectorT& paths, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    void Append(std::shared_ptr<NetworkItem> row);
    // Null for a row outside the list.
    std::shared_ptr<NetworkItem> ItemAt(int row) const;
    // Tells the views that every role of the row changed; nothing for a row outside the list.
    void NotifyRowChanged(int row);
    // "NETWORK" and the first number from the row count up that no row's id has.
    QString UniqueNetworkId() const;
    // The rows as destinations, in order; the mode "tcp" is protocol 1, any other 0.
    CL::NetworkPathVectorT NetworkPaths() const;
};

} // namespace vesk
