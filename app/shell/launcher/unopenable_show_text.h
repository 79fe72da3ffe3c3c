#pragma once

#include <string>

class UnreadableChangeLog;
class UnreadableShowData;

namespace vesk::qt {

// The message of a show that cannot open because a file of its folder is missing or cannot be
// read: the file, why, and what the user can do.
struct UnopenableShowText {
    std::string title;
    std::string text;
};

// Names the newest version that can be read, if any, and how to open it: every file of a newer
// version is moved out at once.
UnopenableShowText MakeUnreadableChangeLogText(const UnreadableChangeLog& error);
UnopenableShowText MakeUnreadableShowDataText(const UnreadableShowData& error);
UnopenableShowText MakeNoChangeLogText(const std::string& showFolder);

} // namespace vesk::qt
