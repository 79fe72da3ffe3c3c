#include "lists/event_list_model.h"

#include "model/edit_model.h"
#include "vesk_core/codes.h"

#include <algorithm>

namespace vesk::qt {

QString EventTypeText(uint8_t code)
{
    const std::string name = codes::EditNameOrEmpty(code);
    return name == "Fermata" ? QStringLiteral("Skip") : QString::fromStdString(name);
}

EventListModel::EventListModel(EditModel* editModel, QObject* parent)
    : QAbstractListModel(parent)
    , editModel_(editModel)
{
}

int EventListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant EventListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return {};
    const EventInfoItem& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case InRole:
        return BarText(row.start);
    case OutRole:
        return row.paired ? BarText(row.end) : QStringLiteral("-");
    case TypeRole:
        return EventTypeText(row.code);
    case CountRole:
        return row.valueText;
    default:
        return {};
    }
}

QHash<int, QByteArray> EventListModel::roleNames() const
{
    return {{InRole, "in"}, {OutRole, "out"}, {TypeRole, "type"}, {CountRole, "count"}};
}

void EventListModel::SetItems(std::vector<EventInfoItem> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

EventInfoItem EventListModel::ItemAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return rows_[static_cast<size_t>(row)];
}

int EventListModel::IndexOf(const EventInfoItem& record) const
{
    const auto found = std::find(rows_.begin(), rows_.end(), record);
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QString EventListModel::BarText(uint32_t tick) const
{
    return QString::fromStdString(editModel_->GetBarString(tick));
}

} // namespace vesk::qt
