#pragma once

#include <map>
#include <memory>
#include <string>

#include "vesk_core/change_log.h"
#include "vesk_core/version.h"

// Loads the change log of the newest version of `versions` (not empty; file names in the show
// folder). A newer format's CL::ChangeLogVersionError passes unchanged; any other failure to read
// it raises UnreadableChangeLog, naming the newest older version that loads, when one does, and
// every version between that cannot be read either.
std::unique_ptr<CL::ChangeLog> LoadNewestChangeLog(const std::string& showFolder,
                                                   const std::map<cmn::VESKVersion, std::string>& versions);
