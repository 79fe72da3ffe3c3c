#pragma once

#include <QString>

namespace vesk::qt {

// Message types at the controllers' interfaces.
enum DialogType { errorDialogType = 0, warningDialogType = 1, informationDialogType = 2 };

// The window property "type": "error", "warning", or "info" for 2 and any other value.
QString DialogTypeText(int type);

} // namespace vesk::qt
