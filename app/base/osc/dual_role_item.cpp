/*
 * Gives the base row its plain behaviour: both columns return the stored texts, until a derived
 * row overrides first and second to compute them.
 */
#include "osc/dual_role_item.h"

#include <utility>

DualRoleItem::DualRoleItem(QString firstText, QString secondText, int value)
    : firstText(std::move(firstText))
    , secondText(std::move(secondText))
    , value(value)
{
}

DualRoleItem::~DualRoleItem() = default;

QString DualRoleItem::first() const
{
    return firstText;
}

QString DualRoleItem::second() const
{
    return secondText;
}
