/*
 * Turns network paths into editable rows and back, and adds a role for each field of NetworkItem.
 * data and setData handle these roles themselves and pass the rest to the base model. Rows are
 * reached through ItemAt, which recovers the NetworkItem from the base row type and gives null
 * where there is none.
 */
#include "osc/network_list_model.h"

#include <utility>

namespace vesk {

namespace {

constexpr int udpProtocol = 0;
constexpr int tcpProtocol = 1;

std::shared_ptr<NetworkItem> ItemOf(const CL::NetworkPath& path)
{
    auto item = std::make_shared<NetworkItem>();
    item->name = QString::fromStdString(path.Name);
    item->ipAddress = QString::fromStdString(path.IpAddress);
    item->port = path.Port;
    item->networkId = QString::fromStdString(path.NetworkId);
    return item;
}

} // namespace

NetworkListModel::NetworkListModel(const CL::NetworkPathVectorT& paths, QObject* parent)
    : DualRoledListModel(parent)
{
    for (const CL::NetworkPath& path : paths)
        Append(ItemOf(path));
}

QVariant NetworkListModel::data(const QModelIndex& index, int role) const
{
    const std::shared_ptr<NetworkItem> item = ItemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case NameRole:
        return item->name;
    case IpAddressRole:
        return item->ipAddress;
    case NetworkIdRole:
        return item->networkId;
    case ModeRole:
        return item->mode;
    case PortRole:
        return item->port;
    default:
        return DualRoledListModel::data(index, role);
    }
}

bool NetworkListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const std::shared_ptr<NetworkItem> item = ItemAt(index.row());
    if (!item)
        return false;
    switch (role) {
    case NameRole:
        item->name = value.toString();
        break;
    case IpAddressRole:
        item->ipAddress = value.toString();
        break;
    case NetworkIdRole:
        item->networkId = value.toString();
        break;
    case ModeRole:
        item->mode = value.toString();
        break;
    case PortRole:
        item->port = value.toInt();
        break;
    default:
        // The base model emits its own dataChanged for the roles it accepts, so this returns
        // directly; falling through to the emit below would signal the change twice.
        return DualRoledListModel::setData(index, value, role);
    }
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> NetworkListModel::roleNames() const
{
    // Starting from the base names keeps "value", "first" and "second" readable from QML. The
    // added role numbers begin after SecondRole, so no insertion replaces a base entry.
    QHash<int, QByteArray> names = DualRoledListModel::roleNames();
    names.insert({{NameRole, "name"},
                  {IpAddressRole, "ipAddress"},
                  {NetworkIdRole, "networkId"},
                  {ModeRole, "mode"},
                  {PortRole, "port"}});
    return names;
}

// Hides the base Append, so an unqualified call on this class accepts NetworkItem rows only.
void NetworkListModel::Append(std::shared_ptr<NetworkItem> row)
{
    DualRoledListModel::Append(std::move(row));
}

std::shared_ptr<NetworkItem> NetworkListModel::ItemAt(int row) const
{
    if (!HasRow(row))
        return nullptr;
    // The base list can hold any DualRoleItem, hence the run-time check: a row of another kind
    // gives null, which the callers treat like a missing row.
    return std::dynamic_pointer_cast<NetworkItem>(RowAt(row));
}

void NetworkListModel::NotifyRowChanged(int row)
{
    if (!HasRow(row))
        return;
    const QModelIndex changed = index(row);
    // An empty role list means to Qt that any role may have changed. This suits edits made
    // directly through the pointer from ItemAt, which emit nothing themselves.
    emit dataChanged(changed, changed, {});
}

QString NetworkListModel::UniqueNetworkId() const
{
    const auto taken = [this](const QString& id) {
        for (int row = 0; row < rowCount(); ++row)
            if (const auto item = ItemAt(row); item && item->networkId == id)
                return true;
        return false;
    };
    // With the ids NETWORK0, NETWORK1 and NETWORK3 the search starts at 3, finds it taken and
    // returns NETWORK4; the gap at 2 is not filled. Nothing is reserved: until a row with the new
    // id is appended, a second call returns the same one.
    int number = rowCount();
    while (taken(QStringLiteral("NETWORK") + QString::number(number)))
        ++number;
    return QStringLiteral("NETWORK") + QString::number(number);
}

CL::NetworkPathVectorT NetworkListModel::NetworkPaths() const
{
    CL::NetworkPathVectorT paths;
    for (int row = 0; row < rowCount(); ++row) {
        const auto item = ItemAt(row);
        // A row that is not a NetworkItem is passed over, so the result may be shorter than
        // rowCount.
        if (!item)
            continue;
        // The comparison is case-sensitive: "tcp" gives 1, but "TCP" gives 0.
        paths.emplace_back(item->name.toStdString(), item->networkId.toStdString(),
                           item->ipAddress.toStdString(), item->port,
                           item->mode == QLatin1String("tcp") ? tcpProtocol : udpProtocol);
    }
    return paths;
}

} // namespace vesk
