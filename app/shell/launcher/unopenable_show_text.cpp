/*
 * Words the title and message shown when a show cannot open, from the error's path and reason or
 * from the folder alone. The small helpers split a path into a quoted file name and its folder,
 * close the reason with a full stop and join file names into a phrase. The three public functions
 * put these pieces together and return plain text, leaving display to the caller.
 */
#include "launcher/unopenable_show_text.h"

#include <filesystem>
#include <vector>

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
    // The emptiness test must come first, since back() needs at least one character. An empty text
    // becomes a lone ".".
    return !text.empty() && text.back() == '.' ? text : text + ".";
}

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// A bare file name without a folder part gives an empty text.
std::string Folder(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    // The first-item test precedes the last-item test, so a lone item, which is both, gets no
    // separator. With three items, i = 1 adds ", " and i = 2 adds " and ".
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

// "Version 1.1 ("b") cannot be read either." for the older versions in the way; empty for none.
std::string OlderUnreadableSentence(const std::vector<UnreadableChangeLog::UnreadableVersion>& versions)
{
    if (versions.empty())
        return "";
    std::vector<std::string> named;
    for (const auto& older : versions)
        named.push_back(older.version.number + " (" + Quoted(older.version.fileName) + ")");
    // The blank line belongs to this sentence, so the caller's next paragraph starts correctly
    // whether or not older versions are named.
    return (versions.size() == 1 ? "Version " : "Versions ") + Listed(named) + " cannot be read either.\n\n";
}

} // namespace

UnopenableShowText MakeUnreadableChangeLogText(const UnreadableChangeLog& error)
{
    const std::string file = FileName(error.Path());
    std::string text = "The show's newest change log, " + Quoted(file) +
                       ", cannot be read: " + Sentence(error.Reason()) + "\n\n";
    if (const auto& readable = error.NewestReadable()) {
        // The newest file leads the list and the older unreadable ones follow. If "c" and the
        // older "b" are unreadable and "a" is readable, the user is told to move "c" and "b" out
        // and that "a" is the version left to open.
        std::vector<std::string> inTheWay = {Quoted(file)};
        for (const auto& older : error.OlderUnreadable())
            inTheWay.push_back(Quoted(older.version.fileName));
        text += OlderUnreadableSentence(error.OlderUnreadable()) + "The newest version that can be read is " +
                readable->number + " (" + Quoted(readable->fileName) + "). To open it, move " +
                Listed(inTheWay) + " out of the show folder " + Folder(error.Path()) +
                ", then start the program again.";
    } else {
        // With no version to fall back on, moving files would not help, so the text suggests no
        // step and does not list the older files.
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

// Takes the folder instead of an error, as there is no file or reason to name.
UnopenableShowText MakeNoChangeLogText(const std::string& showFolder)
{
    return {"No Change Log", "The show folder " + showFolder +
                                 " holds no change log (no \".logdata\" file), so the show cannot open."};
}

} // namespace vesk::qt
