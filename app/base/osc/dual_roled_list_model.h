#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

#include "osc/dual_role_item.h"

// A list of two-text rows for a two-column list view, with the roles "value", "first" and
// "second"; QML removes rows and reads a row's role by name. GUI thread only.
class DualRoledListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, FirstRole, SecondRole };

    explicit DualRoledListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // False, and nothing removed, unless every row named lies inside the list.
    Q_INVOKABLE bool removeRows(int row, int count, const QModelIndex& parent) override;
    Q_INVOKABLE bool removeRows(int row, int count);
    // The row's value of the role of that name; an unknown name reads the display text.
    Q_INVOKABLE QVariant dataStr(int row, const QString& role) const;

    void Append(std::shared_ptr<DualRoleItem> row);

protected:
    bool HasRow(int row) const;
    const std::shared_ptr<DualRoleItem>& RowAt(int row) const;

private:
    QList<std::shared_ptr<DualRoleItem>> rows_;
};
