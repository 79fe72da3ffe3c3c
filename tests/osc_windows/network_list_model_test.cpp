// The destination list model: its roles as the windows read them, the ids it gives new rows, row
// removal, and the destinations it hands back.

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "osc/network_list_model.h"

using vesk::NetworkItem;
using vesk::NetworkListModel;

namespace {

constexpr int udp = 0;
constexpr int tcp = 1;

// Name and id vary together while address and port stay fixed, so a row can be recognised by its
// id alone.
CL::NetworkPath Destination(const std::string& networkId, int protocol = udp)
{
    return CL::NetworkPath("Desk " + networkId, networkId, "10.0.0.7", 53000, protocol);
}

std::shared_ptr<NetworkItem> ItemWithId(const QString& networkId)
{
    auto item = std::make_shared<NetworkItem>();
    item->networkId = networkId;
    return item;
}

// For a row outside the list, index() gives an invalid index, so this also shows how data()
// answers such a request.
QVariant Data(const NetworkListModel& model, int row, int role)
{
    return model.data(model.index(row), role);
}

// The destination is built as TCP, yet the row reads "udp": the protocol of the show is not
// carried into the list.
TEST(NetworkListModel, RowsShowTheDestinationsOfTheShowAsUdp)
{
    NetworkListModel model({Destination("NETWORK0", tcp)});
    // Listens to the model's signals for the rest of the test and aborts on a broken model rule,
    // so the append, edits and removal below are checked for correct notices as well as for their
    // values.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Data(model, 0, NetworkListModel::NameRole).toString(), "Desk NETWORK0");
    EXPECT_EQ(Data(model, 0, NetworkListModel::IpAddressRole).toString(), "10.0.0.7");
    EXPECT_EQ(Data(model, 0, NetworkListModel::NetworkIdRole).toString(), "NETWORK0");
    EXPECT_EQ(Data(model, 0, NetworkListModel::ModeRole).toString(), "udp");
    EXPECT_EQ(Data(model, 0, NetworkListModel::PortRole), QVariant(53000));
    EXPECT_EQ(Data(model, 0, NetworkListModel::FirstRole).toString(), "Desk NETWORK0");
    EXPECT_EQ(Data(model, 0, Qt::DisplayRole).toString(), "Desk NETWORK0");
    EXPECT_EQ(Data(model, 0, NetworkListModel::SecondRole).toString(), "10.0.0.7:53000, UDP");
    EXPECT_EQ(Data(model, 0, NetworkListModel::ValueRole), QVariant(0));
    EXPECT_FALSE(Data(model, 1, NetworkListModel::NameRole).isValid());
    EXPECT_FALSE(Data(model, 0, Qt::UserRole + 99).isValid());

    EXPECT_EQ(NetworkItem().second(), "127.0.0.1:8001, UDP");

    // The numbers are written out, starting one above Qt::UserRole (256), so that reordering the
    // role enumeration is noticed here.
    const QHash<int, QByteArray> names = model.roleNames();
    EXPECT_EQ(names.value(257), "value");
    EXPECT_EQ(names.value(258), "first");
    EXPECT_EQ(names.value(259), "second");
    EXPECT_EQ(names.value(260), "name");
    EXPECT_EQ(names.value(261), "ipAddress");
    EXPECT_EQ(names.value(262), "networkId");
    EXPECT_EQ(names.value(263), "mode");
    EXPECT_EQ(names.value(264), "port");

    // The second line of text is put together from address and port, so setting the port to 9000
    // must change it too. Removing row 0 then moves this item up, and "Lights" is read at row 0.
    model.Append(ItemWithId("NETWORK1"));
    EXPECT_TRUE(model.setData(model.index(1), 9000, NetworkListModel::PortRole));
    EXPECT_TRUE(model.setData(model.index(1), "Lights", NetworkListModel::NameRole));
    EXPECT_EQ(Data(model, 1, NetworkListModel::SecondRole).toString(), "127.0.0.1:9000, UDP");
    EXPECT_TRUE(model.removeRows(0, 1));
    EXPECT_EQ(Data(model, 0, NetworkListModel::FirstRole).toString(), "Lights");
}

TEST(NetworkListModel, DataByRoleNameReadsTheDisplayTextForAnUnknownName)
{
    NetworkListModel model({Destination("NETWORK0")});

    EXPECT_EQ(model.dataStr(0, "port"), QVariant(53000));
    EXPECT_EQ(model.dataStr(0, "networkId"), QVariant("NETWORK0"));
    EXPECT_EQ(model.dataStr(0, "colour"), QVariant("Desk NETWORK0"));
    EXPECT_FALSE(model.dataStr(1, "port").isValid());
}

// The search begins at the number of rows and counts up past taken ids. With NETWORK0 and NETWORK2
// there are two rows, NETWORK2 is taken, and the answer is NETWORK3; the gap at NETWORK1 is not
// filled. With "desk" and "lights" the count of 2 is free at once.
TEST(NetworkListModel, NewIdsStartAtTheRowCountAndSkipTakenOnes)
{
    struct Case {
        const char* name;
        std::vector<QString> ids;
        QString expected;
    };
    const Case cases[] = {
        {"empty", {}, "NETWORK0"},
        {"gap below the count", {"NETWORK0", "NETWORK2"}, "NETWORK3"},
        {"row left after a deletion", {"NETWORK1"}, "NETWORK2"},
        {"ids of another form", {"desk", "lights"}, "NETWORK2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkListModel model({});
        for (const QString& id : c.ids)
            model.Append(ItemWithId(id));
        EXPECT_EQ(model.UniqueNetworkId(), c.expected);
    }
}

TEST(NetworkListModel, RemovingRowsKeepsTheOthersInOrderAndRefusesRowsOutsideTheList)
{
    NetworkListModel model({Destination("A"), Destination("B"), Destination("C")});

    // Row 2 exists but a second row after it does not, so the whole request is refused and "C"
    // stays, as the ids read below confirm.
    EXPECT_FALSE(model.removeRows(2, 2));
    EXPECT_FALSE(model.removeRows(-1, 1));
    EXPECT_TRUE(model.removeRows(1, 1));

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.dataStr(0, "networkId"), QVariant("A"));
    EXPECT_EQ(model.dataStr(1, "networkId"), QVariant("C"));
}

TEST(NetworkListModel, ChangesOutsideTheListAreRefusedWithoutNotice)
{
    NetworkListModel model({Destination("A")});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Refused edits, for a missing row or an unknown role, must return false and send no
    // dataChanged, since a view would otherwise reread rows that did not change.
    EXPECT_FALSE(model.setData(model.index(1), 9000, NetworkListModel::PortRole));
    EXPECT_FALSE(model.setData(model.index(0), 9000, Qt::UserRole + 99));
    model.NotifyRowChanged(1);
    EXPECT_EQ(changed.count(), 0);

    model.NotifyRowChanged(0);
    ASSERT_EQ(changed.count(), 1);
    // The third argument of dataChanged is the list of changed roles. Empty means, by Qt's rule,
    // that any role may have changed, so views reread the whole row.
    EXPECT_TRUE(changed.at(0).at(2).value<QList<int>>().isEmpty());
}

// The first row was TCP in the show and comes back as UDP, while the appended one keeps the "tcp"
// set on its item. The name, address and port of that second row are the defaults of a new item.
TEST(NetworkListModel, RowsBecomeDestinationsInOrderWithTheirProtocol)
{
    NetworkListModel model({Destination("NETWORK0", tcp)});
    auto tcpItem = ItemWithId("NETWORK1");
    tcpItem->mode = "tcp";
    model.Append(tcpItem);

    const CL::NetworkPathVectorT expected{
        CL::NetworkPath("Desk NETWORK0", "NETWORK0", "10.0.0.7", 53000, udp),
        CL::NetworkPath("Network Destination", "NETWORK1", "127.0.0.1", 8001, tcp),
    };
    EXPECT_EQ(model.NetworkPaths(), expected);
}

} // namespace
