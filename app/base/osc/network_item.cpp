/*
 * Builds both column texts from the item's own fields at each call, so an edited field shows
 * without updating the base texts.
 */
#include "osc/network_item.h"

namespace vesk {

QString NetworkItem::first() const
{
    return name;
}

QString NetworkItem::second() const
{
    return ipAddress + QLatin1Char(':') + QString::number(port) + QStringLiteral(", ") + mode.toUpper();
}

} // namespace vesk
