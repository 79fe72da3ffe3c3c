/*
 * Serves a vector of change logs to QML views, with each insertion, removal and reordering wrapped
 * in the signals that keep attached views in step. Texts are made from the stored log on request.
 * AddLog does not keep the rows sorted, so filling the list means Clear, AddLog for each log, then
 * Sort.
 */
#include "changelog_manager/changelog_list_model.h"

#include <QDateTime>

#include <algorithm>

namespace vesk::qt {

ChangelogListModel::ChangelogListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ChangelogListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(logs_.size());
}

QVariant ChangelogListModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case VersionRole:
        // An invalid index has row -1, so it reads as an unset value, not as an empty string.
        return HasRow(index.row()) ? GetVersionString(index.row()) : QVariant();
    case ModifiedRole:
        return HasRow(index.row()) ? GetModifiedString(index.row()) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> ChangelogListModel::roleNames() const
{
    return {{VersionRole, "version"}, {ModifiedRole, "modified"}};
}

void ChangelogListModel::AddLog(const CL::ChangeLog& log)
{
    if (std::find(logs_.begin(), logs_.end(), log) != logs_.end())
        return;
    // The new row's index is the size before the insertion, and views must be told of it before
    // the vector grows.
    const int row = static_cast<int>(logs_.size());
    beginInsertRows(QModelIndex(), row, row);
    logs_.push_back(log);
    endInsertRows();
}

void ChangelogListModel::Clear()
{
    // An empty list would announce the row range 0 to -1, which Qt does not accept.
    if (logs_.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(logs_.size()) - 1);
    logs_.clear();
    endRemoveRows();
}

void ChangelogListModel::Sort()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Stable, so logs of equal version keep the order in which they were added.
    std::stable_sort(logs_.begin(), logs_.end(), [](const CL::ChangeLog& a, const CL::ChangeLog& b) {
        return a.GetVersion() < b.GetVersion();
    });
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ChangelogListModel::NotifyAllRowsChanged()
{
    if (!logs_.empty())
        emit dataChanged(index(0), index(static_cast<int>(logs_.size()) - 1));
}

QString ChangelogListModel::GetVersionString(int row) const
{
    return HasRow(row) ? QString::fromStdString(logs_[row].GetVersion().GetAsString()) : QString();
}

QString ChangelogListModel::GetModifiedString(int row) const
{
    if (!HasRow(row))
        return {};
    return QDateTime::fromSecsSinceEpoch(logs_[row].GetModificationTime())
        .toString(QStringLiteral("MMM dd yyyy hh:mm AP"));
}

bool ChangelogListModel::HasRow(int row) const
{
    return row >= 0 && row < static_cast<int>(logs_.size());
}

} // namespace vesk::qt
