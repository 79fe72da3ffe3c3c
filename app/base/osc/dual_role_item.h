#pragma once

#include <QString>

// A row of two texts and a number, as a two-column list shows it. Rows of a particular kind derive
// and compute the texts they show.
class DualRoleItem {
public:
    DualRoleItem() = default;
    DualRoleItem(QString firstText, QString secondText, int value);
    virtual ~DualRoleItem();

    // The text of the first column.
    virtual QString first() const;
    // The text of the second column.
    virtual QString second() const;

    QString firstText;
    QString secondText;
    int value = 0;
};
