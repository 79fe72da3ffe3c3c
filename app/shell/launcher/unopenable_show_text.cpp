#include "launcher/unopenable_show_text.h"

#include <filesystem>

#include "interface_errors.h"

namespace vesk::qt {

namespace {

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The text with one full stop at its end.
std::string Sentence(const std::string& text)
{
    return !text.empty() && text.back() == '.' ? text : text + ".";
}

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

std::string Folder(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

UnopenableShowText MakeUnreadableChangeLogText(const UnreadableChangeLog& error)
{
    const std::string file = FileName(error.Path());
    std::string text = "The show's newest change log, " + Quoted(file) +
                       ", cannot be read: " + Sentence(error.Reason()) + "\n\n";
    if (const auto& readable = error.NewestReadable()) {
        text += "The newest version that can be read is " + readable->number + " (" +
                Quoted(readable->fileName) + "). To open it, move " + Quoted(file) +
                " out of the show folder " + Folder(error.Path()) + ", then start the program again.";
    } else {
        text +=
            "No other version of the change log in the show folder " + Folder(error.Path()) + " can be read.";
    }
    return {"Change Log Unreadable", text};
}

UnopenableShowText MakeUnreadableShowDataText(const UnreadableShowData& error)
{
    return {"Show Data Unreadable", "The show data " + Quoted(FileName(error.Path())) +
                                        " in the show folder " + Folder(error.Path()) + " cannot be used: " +
                                        Sentence(error.Reason()) + "\n\nThe show cannot open without it."};
}

UnopenableShowText MakeNoChangeLogText(const std::string& showFolder)
{
    return {"No Change Log", "The show folder " + showFolder +
                                 " holds no change log (no \".logdata\" file), so the show cannot open."};
}

} // namespace vesk::qt
