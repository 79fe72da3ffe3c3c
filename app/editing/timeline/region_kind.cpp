/*
 * Looks up a region's colour in a table that is built on the first call and shared by later ones,
 * with a neutral grey as the fallback.
 */
#include "timeline/region_kind.h"

#include <QMap>

namespace vesk::qt {

QString RegionColor(int kind)
{
    static const QMap<int, QString> colors{
        {int(RegionKind::Cut), "#DC143C"},         {int(RegionKind::Skip), "#6e3493"},
        {int(RegionKind::Repeat), "#DAA520"},      {int(RegionKind::Vamp), "#00BFFF"},
        {int(RegionKind::TempoScale), "#0d6d97"},  {int(RegionKind::Transposition), "#FFFF00"},
        {int(RegionKind::ClickChange), "#3da893"},
    };
    return colors.value(kind, "#cccccc");
}

} // namespace vesk::qt
