/*
 * Stores the event records and turns them into display text when the view asks for a role.
 * SetItems compares the new rows with the old ones from both ends and replaces just the stretch
 * between, so the view is told of the smallest single block that covers the change. IndexOf and
 * ItemAt translate between records and row numbers for the controller.
 */
#include "lists/event_list_model.h"

#include "model/edit_model.h"
#include "vesk_core/codes.h"

#include <algorithm>
#include <iterator>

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
    // A list has no children, so a valid parent gets 0, as Qt expects of a flat model.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant EventListModel::data(const QModelIndex& index, int role) const
{
    // A valid index has a row of at least 0, so the upper bound is all that is left to check.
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

// The rows alike at both ends stay, with their delegates: an edit changes a few rows of
// thousands. Only their bar texts are asked for again, since the bars may have changed.
void EventListModel::SetItems(std::vector<EventInfoItem> rows)
{
    // The common head can be no longer than the shorter list; this also keeps mismatch from
    // reading past the end of the new rows.
    const size_t kept = std::min(rows_.size(), rows.size());
    const size_t head = static_cast<size_t>(
        std::mismatch(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows.begin()).first -
        rows_.begin());
    size_t tail = 0;
    // The limit kept - head stops the tail from claiming rows already in the head. Old A B B C and
    // new A B C give kept 3 and head 2, so the tail may be 1 at most: C matches, and just old row
    // 2 is removed.
    while (tail < kept - head && rows_[rows_.size() - 1 - tail] == rows[rows.size() - 1 - tail])
        ++tail;
    // The begin and end calls need an inclusive last row, hence the - 1, and an empty range must
    // not be announced, hence the test.
    if (rows_.size() > head + tail) {
        beginRemoveRows({}, static_cast<int>(head), static_cast<int>(rows_.size() - tail - 1));
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(head),
                    rows_.end() - static_cast<std::ptrdiff_t>(tail));
        endRemoveRows();
    }
    // By now rows_ holds exactly head + tail rows, so the new middle goes in at head. Old A C and
    // new A B C give head 1 and tail 1, and B is inserted as row 1.
    if (rows.size() > head + tail) {
        beginInsertRows({}, static_cast<int>(head), static_cast<int>(rows.size() - tail - 1));
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(head),
                     std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(head)),
                     std::make_move_iterator(rows.end() - static_cast<std::ptrdiff_t>(tail)));
        endInsertRows();
    }
    if (!rows_.empty())
        emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1), {InRole, OutRole});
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
