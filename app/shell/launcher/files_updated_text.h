#pragma once

#include <QString>

#include <cstddef>

struct DownloadPlan;

namespace vesk::qt {

// The notice shown once the main window is open after a download: what the plan brought (the
// change log's version, taken from the plan's last "LOG" entry, and whether show files came);
// empty for an empty plan.
QString MakeFilesUpdatedText(const DownloadPlan& plan);

// The notice after a download that stopped short (cancelled, its window closed, or failed):
// `notFetched` of the plan's `count` files did not arrive.
QString MakeNotAllUpdatedText(std::size_t notFetched, std::size_t count);

} // namespace vesk::qt
