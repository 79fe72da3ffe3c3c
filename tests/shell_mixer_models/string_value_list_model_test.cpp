/*
 * Checks the flat list of name and value pairs that the mixer uses for its choices. Items are
 * added one at a time, and the tests follow the insert signals, the values by role, the reads
 * outside the list and the use of a list pointer inside a QVariant.
 */
#include <QAbstractItemModelTester>
#include <QMetaType>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "mixer/string_value_list_model.h"

namespace {

// Qt reserves roles below Qt::UserRole, which is 256, so the list's own roles start just above it.
constexpr int kValueRole = 257;
constexpr int kDisplayNameRole = 258;

TEST(StringValueListModel, RowsKeepTheOrderOfAddingDuplicatesIncluded)
{
    StringValueListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    // The repeated pair and the empty name with -1 must stay as rows of their own; the list
    // neither merges nor filters.
    const std::vector<StringValueItem> items = {
        {"Note On", 144}, {"Control Change", 176}, {"Note On", 144}, {"", -1}};
    for (const StringValueItem& item : items)
        list.AddItem(item);

    ASSERT_EQ(list.rowCount(), 4);
    ASSERT_EQ(inserted.count(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // An invalid parent index marks a top-level insertion. First and last row are equal
        // because each AddItem inserts a single row.
        EXPECT_FALSE(inserted[row][0].value<QModelIndex>().isValid());
        EXPECT_EQ(inserted[row][1].toInt(), row);
        EXPECT_EQ(inserted[row][2].toInt(), row);
        const QModelIndex index = list.index(row);
        EXPECT_EQ(list.data(index, kValueRole), QVariant(items[row].value));
        EXPECT_EQ(list.data(index, kDisplayNameRole), QVariant(items[row].displayName));
        // DisplayRole gives the same text as the name role, so plain Qt views can show the list
        // too.
        EXPECT_EQ(list.data(index, Qt::DisplayRole), QVariant(items[row].displayName));
    }
}

TEST(StringValueListModel, RowsAndRolesOutsideTheListGiveNothing)
{
    StringValueListModel empty;
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_FALSE(empty.data(empty.index(0), kValueRole).isValid());

    StringValueListModel list;
    list.AddItem({"Piano", 0});
    const QModelIndex beyond = list.index(0).siblingAtRow(1);
    for (int role : {int(Qt::DisplayRole), kValueRole, kDisplayNameRole}) {
        SCOPED_TRACE(role);
        EXPECT_FALSE(list.data(QModelIndex(), role).isValid());
        EXPECT_FALSE(list.data(beyond, role).isValid());
    }
    // A valid row still gives nothing for EditRole or for 259, the first number past the list's
    // own roles.
    for (int role : {int(Qt::EditRole), 259})
        EXPECT_FALSE(list.data(list.index(0), role).isValid()) << role;
}

TEST(StringValueListModel, NamesExactlyTheTwoRolesAndTravelsInAVariant)
{
    StringValueListModel list;
    const QHash<int, QByteArray> expected = {{kValueRole, "value"}, {kDisplayNameRole, "displayname"}};
    EXPECT_EQ(list.roleNames(), expected);

    EXPECT_TRUE(QMetaType::fromName("StringValueListModel*").isValid());
    // The variant carries the pointer itself, so the same list comes back.
    EXPECT_EQ(QVariant::fromValue(&list).value<StringValueListModel*>(), &list);
}

} // namespace
