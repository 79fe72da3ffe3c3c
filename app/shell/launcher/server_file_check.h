#pragma once

#include <string>

#include "networking_http/download_plan.h"
#include "vesk_core/core_types.h"

namespace vesk {
struct ShowSettings;
}

namespace vesk::qt {

// Asks the web service (synchronously, in the client's local event loop) for the show's file list
// and returns the entries whose file in the show folder is missing or outdated.
//
// Never throws: with no web-service address or credential, a failed request, or a list that
// cannot be checked against the folder, it writes one line beginning "Getting file list failed: "
// to standard error and returns an empty plan. Entries whose path would leave the show folder
// are left out.
DownloadPlan CheckServerFiles(const ShowSettings& settings, core::ProductType productType,
                              const std::string& showFolder);

} // namespace vesk::qt
