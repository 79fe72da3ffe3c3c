#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

#include "vesk_core/change_log.h"

namespace vesk::qt {

// Change-log versions as a list: one change log per row, shown by its version ("version") and its
// modification time ("modified", local time). A log equal to one already listed is not added
// again. Rows outside the list read as nothing. GUI thread only.
class ChangelogListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { VersionRole = Qt::UserRole + 1, ModifiedRole };

    explicit ChangelogListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends the log unless an equal one is listed.
    void AddLog(const CL::ChangeLog& log);
    void Clear();
    // Orders the rows by version, lowest first.
    void Sort();
    void NotifyAllRowsChanged();

    // The row's version text ("1.10"); empty for a row outside the list.
    QString GetVersionString(int row) const;
    // The row's modification time as "MMM dd yyyy hh:mm AP"; empty for a row outside the list.
    QString GetModifiedString(int row) const;

private:
    bool HasRow(int row) const;

    std::vector<CL::ChangeLog> logs_;
};

} // namespace vesk::qt
