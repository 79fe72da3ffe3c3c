/*
 * Holds shared rows and serves them to Qt views by role number. Reading goes through the row's
 * virtual first and second, while writing stores into the base fields, so a row that computes its
 * texts does not show a text written here. Insertions and removals are bracketed by the begin and
 * end calls that views rely on to keep their indexes right.
 */
#include "osc/dual_roled_list_model.h"

#include <utility>

DualRoledListModel::DualRoledListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int DualRoledListModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(rows_.size());
}

QVariant DualRoledListModel::data(const QModelIndex& index, int role) const
{
    if (!HasRow(index.row()))
        return {};
    const DualRoleItem& row = *rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case FirstRole:
        return row.first();
    case SecondRole:
        return row.second();
    case ValueRole:
        return row.value;
    default:
        return {};
    }
}

bool DualRoledListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!HasRow(index.row()))
        return false;
    DualRoleItem& row = *rows_.at(index.row());
    switch (role) {
    case ValueRole:
        row.value = value.toInt();
        break;
    case FirstRole:
        row.firstText = value.toString();
        break;
    case SecondRole:
        row.secondText = value.toString();
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> DualRoledListModel::roleNames() const
{
    return {{ValueRole, "value"}, {FirstRole, "first"}, {SecondRole, "second"}};
}

bool DualRoledListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // With 5 rows, row 3 and count 2 pass (3 + 2 = 5), while count 3 is refused. A valid parent is
    // refused because a flat list has no child rows.
    if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount())
        return false;
    // The last row is inclusive, so row 3 with count 2 announces rows 3 to 4.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    rows_.remove(row, count);
    endRemoveRows();
    return true;
}

bool DualRoledListModel::removeRows(int row, int count)
{
    return removeRows(row, count, QModelIndex());
}

QVariant DualRoledListModel::dataStr(int row, const QString& role) const
{
    const QByteArray name = role.toUtf8();
    const QHash<int, QByteArray> names = roleNames();
    // roleNames and data are virtual, so roles added by a derived model are found by name here as
    // well. A row outside the list gives an invalid index, for which data returns an empty
    // QVariant.
    const int roleNumber = names.key(name, Qt::DisplayRole);
    return data(index(row), roleNumber);
}

void DualRoledListModel::Append(std::shared_ptr<DualRoleItem> row)
{
    const int end = rowCount();
    beginInsertRows(QModelIndex(), end, end);
    rows_.append(std::move(row));
    endInsertRows();
}

bool DualRoledListModel::HasRow(int row) const
{
    return row >= 0 && row < rowCount();
}

// Call HasRow first, as QList::at requires a valid position. The reference points into the list
// and must not be kept across an insertion or removal.
const std::shared_ptr<DualRoleItem>& DualRoledListModel::RowAt(int row) const
{
    return rows_.at(row);
}
