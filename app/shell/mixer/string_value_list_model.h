#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

// One entry of a StringValueListModel: the text a combo box shows and the number it stands for.
struct StringValueItem {
    QString displayName;
    int value = 0;
};

// A read-only list of texts standing for numbers, in the order they were added (duplicates
// allowed), behind the combo boxes that bind the text role "displayname" and the value role
// "value". Filled once after it is made; GUI thread only.
class StringValueListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, DisplayNameRole };

    explicit StringValueListModel(QObject* parent = nullptr);

    void AddItem(const StringValueItem& item);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<StringValueItem> items_;
};
