#pragma once

#include <string>

#include "platform_testing/temp_folder.h"

namespace vesk::fixtures {

// A temporary home for the program: HOME and XDG_DATA_HOME point into it while the object lives,
// and its data folder ("quenta") holds a copy of a show folder with a show settings file naming
// that copy. The variables are not restored: the object lives as long as the process needs them.
class ProgramDataHome {
public:
    // Copies the show folder (its contents) into the data folder under `showFolderName`.
    ProgramDataHome(const std::string& showSource, const std::string& showFolderName);
    ProgramDataHome(const ProgramDataHome&) = delete;
    ProgramDataHome& operator=(const ProgramDataHome&) = delete;

    const std::string& DataFolder() const { return dataFolder_; }
    const std::string& ShowFolder() const { return showFolder_; }

private:
    TempFolder home_;
    std::string dataFolder_;
    std::string showFolder_;
};

} // namespace vesk::fixtures
