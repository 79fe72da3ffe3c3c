/*
 * Sorts a folder listing by extension into show data, score and change logs, using SplitString to
 * cut each log's version from its name.
 */
#include "show_folder_files.h"

#include "kit/listdir.h"
#include "kit/path.h"

std::vector<std::string> SplitString(const std::string& text, char delimiter, int limit)
{
    std::vector<std::string> pieces;
    std::string::size_type pos = 0;
    while (limit != 0 && pos < text.size()) {
        const auto found = text.find(delimiter, pos);
        if (found == std::string::npos)
            break;
        pieces.push_back(text.substr(pos, found - pos));
        pos = found + 1;
        if (limit > 0 && static_cast<int>(pieces.size()) >= limit)
            break;
    }
    // "a-b-c" split at '-' with limit 1 gives "a" and "b-c"; "a-" gives "a" and "".
    pieces.push_back(text.substr(pos));
    return pieces;
}

ShowFolderFiles FindShowFolderFiles(const std::string& showFolder)
{
    ShowFolderFiles files;
    for (const std::string& entry : kit::listdir(showFolder)) {
        const std::string extension = kit::path::extension(entry);
        if (extension == ".logdata") {
            cmn::VESKVersion version;
            // SplitString returns at least one piece, so back() is valid. "Show-7.logdata" yields
            // "7"; a name without '-' yields its whole base name.
            version.SetWithString(SplitString(kit::path::basename_no_ext(entry), '-').back());
            files.changeLogs[version] = entry;
        } else if (extension == ".showdata") {
            files.showDataFilename = entry;
        } else if (extension == ".score") {
            files.scoreFilename = entry;
        }
    }
    return files;
}
