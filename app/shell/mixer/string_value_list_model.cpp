/*
 * Feeds combo boxes from a vector kept in insertion order: AddItem appends one row between the
 * begin and end calls that attached views rely on, and data answers by row and role, under the
 * names that roleNames gives to QML.
 */
#include "mixer/string_value_list_model.h"

// Lets a list travel in a QVariant (a mixer track's instrument list, a MIDI command row's
// status list).
[[maybe_unused]] static const int kStringValueListModelType = qRegisterMetaType<StringValueListModel*>();

StringValueListModel::StringValueListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void StringValueListModel::AddItem(const StringValueItem& item)
{
    const int row = static_cast<int>(items_.size());
    beginInsertRows(QModelIndex(), row, row);
    items_.push_back(item);
    endInsertRows();
}

int StringValueListModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(items_.size());
}

QVariant StringValueListModel::data(const QModelIndex& index, int role) const
{
    // With three items, rows 0 to 2 answer; row 3, like the row -1 of an invalid index, gives an
    // empty QVariant instead of reaching into the vector.
    if (index.row() < 0 || index.row() >= rowCount())
        return {};
    const StringValueItem& item = items_[static_cast<size_t>(index.row())];
    switch (role) {
    case ValueRole:
        return item.value;
    case DisplayNameRole:
    case Qt::DisplayRole:
        return item.displayName;
    default:
        return {};
    }
}

QHash<int, QByteArray> StringValueListModel::roleNames() const
{
    return {{ValueRole, "value"}, {DisplayNameRole, "displayname"}};
}
