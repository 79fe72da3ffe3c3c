#pragma once

#include <map>
#include <string>
#include <vector>

#include "vesk_core/version.h"

// Splits text at every delimiter; a negative limit splits without bound, 0 splits nothing.
// The rest after the last split is always appended, possibly empty.
std::vector<std::string> SplitString(const std::string& text, char delimiter, int limit = -1);

// The show files of a show folder, as its listing names them (no folder).
struct ShowFolderFiles {
    std::string showDataFilename; // the last ".showdata" listed; "" when none
    std::string scoreFilename;    // the last ".score" listed; "" when none
    // Every ".logdata" by the version after the last "-" of its base name; a later equal
    // version replaces the earlier name.
    std::map<cmn::VESKVersion, std::string> changeLogs;
};

// Classifies the folder's entries by their exact, case-sensitive extension.
ShowFolderFiles FindShowFolderFiles(const std::string& showFolder);
