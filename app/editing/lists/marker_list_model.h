#pragma once

// The rows of the edit panel's marker list, in tick order. Rows of equal ticks keep the order
// they were given in, so the rows stay in the edit model's marker order and a row index is also
// a marker index.
//
// GUI thread only.

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

#include "lists/marker_info_item.h"

namespace vesk::qt {

class MarkerListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, LocationRole };

    explicit MarkerListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the rows (a model reset) and sorts them stably by tick.
    void SetItems(std::vector<MarkerInfoItem> rows);
    // The row of the last marker at or before the tick; -1 before the first one or when empty.
    int IndexAtTick(uint32_t tick) const;
    // A copy of the row; an empty record for a row outside the list.
    MarkerInfoItem ItemAt(int row) const;
    // The first row of the record's name and tick (the location is not compared); -1 when none.
    int IndexOf(const MarkerInfoItem& record) const;

private:
    std::vector<MarkerInfoItem> rows_;
    std::vector<uint32_t> ticks_;
};

} // namespace vesk::qt
