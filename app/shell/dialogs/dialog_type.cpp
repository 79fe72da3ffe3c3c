/*
 * Turns a dialog type number into the dialog window's text; unknown numbers count as "info".
 */
#include "dialogs/dialog_type.h"

namespace vesk::qt {

QString DialogTypeText(int type)
{
    switch (type) {
    case errorDialogType:
        return QStringLiteral("error");
    case warningDialogType:
        return QStringLiteral("warning");
    default:
        return QStringLiteral("info");
    }
}

} // namespace vesk::qt
