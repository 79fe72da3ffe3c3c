#pragma once

#include <QString>

struct DownloadPlan;

namespace vesk::qt {

// The notice shown once the main window is open after a download: what the plan brought (the
// change log's version, taken from the plan's last "LOG" entry, and whether show files came);
// empty for an empty plan.
QString MakeFilesUpdatedText(const DownloadPlan& plan);

} // namespace vesk::qt
