#pragma once

// The rows of the edit panel's event list, in the edit model's panel-event order (by tick, then
// by code), never reordered, so a row index is also a panel-event index. The "in" and "out" bar
// texts are asked of the edit model each time the view reads them.
//
// GUI thread only. The edit model outlives this model.

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

#include "lists/event_info_item.h"

namespace vesk::qt {

class EditModel;

// The event list's name of an edit kind: the core library's display name, with "Fermata" shown as
// "Skip"; empty for a code without a name.
QString EventTypeText(uint8_t code);

class EventListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { InRole = Qt::UserRole + 1, OutRole, TypeRole, CountRole };

    explicit EventListModel(EditModel* editModel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the rows: those that differ are removed and inserted, the others stay.
    void SetItems(std::vector<EventInfoItem> rows);
    // A copy of the row; an empty record for a row outside the list.
    EventInfoItem ItemAt(int row) const;
    // The first row equal to the record in every field; -1 when none is.
    int IndexOf(const EventInfoItem& record) const;

private:
    QString BarText(uint32_t tick) const;

    std::vector<EventInfoItem> rows_;
    EditModel* editModel_;
};

} // namespace vesk::qt
