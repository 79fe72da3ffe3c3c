/*
 * Holds the marker rows sorted by tick, with a parallel array of just the ticks for binary search.
 * SetItems rebuilds both together, and IndexAtTick depends on that: entry i of ticks_ must be the
 * tick of row i, in ascending order. The view reads names and locations through data.
 */
#include "lists/marker_list_model.h"

#include <algorithm>

namespace vesk::qt {

MarkerListModel::MarkerListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int MarkerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MarkerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const MarkerInfoItem& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case NameRole:
        return QString::fromStdString(row.name);
    case LocationRole:
        return QString::fromStdString(row.location);
    default:
        return {};
    }
}

QHash<int, QByteArray> MarkerListModel::roleNames() const
{
    return {{NameRole, "name"}, {LocationRole, "location"}};
}

void MarkerListModel::SetItems(std::vector<MarkerInfoItem> rows)
{
    // Sorting and rebuilding ticks_ happen inside the reset, so the view does not read the rows
    // until both arrays agree again.
    beginResetModel();
    rows_ = std::move(rows);
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const MarkerInfoItem& a, const MarkerInfoItem& b) { return a.tick < b.tick; });
    ticks_.clear();
    ticks_.reserve(rows_.size());
    for (const MarkerInfoItem& row : rows_)
        ticks_.push_back(row.tick);
    endResetModel();
}

int MarkerListModel::IndexAtTick(uint32_t tick) const
{
    // Finds the first tick greater than the given one and steps back one row. With ticks 0, 480,
    // 480, 960, tick 480 finds position 3 and gives row 2, the last of the equals; with a first
    // tick of 480, tick 100 finds position 0 and gives -1.
    const auto after = std::upper_bound(ticks_.begin(), ticks_.end(), tick);
    return static_cast<int>(after - ticks_.begin()) - 1;
}

MarkerInfoItem MarkerListModel::ItemAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return rows_[static_cast<size_t>(row)];
}

int MarkerListModel::IndexOf(const MarkerInfoItem& record) const
{
    // The controller looks markers up with an empty location, so comparing whole records would
    // miss them.
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const MarkerInfoItem& row) {
        return row.name == record.name && row.tick == record.tick;
    });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

} // namespace vesk::qt
