/*
 * Builds the texts of the player's errors. For a file that cannot be read, the reading error is
 * stripped of the path it repeats and placed behind a uniform opening that names the kind of file
 * and its path, while the bare reason is stored for callers that want it alone. An unreadable
 * change log extends that message with the older versions that failed too and the newest one that
 * still works.
 */
#include "interface_errors.h"

#include <filesystem>
#include <utility>

InterfaceError::InterfaceError(const std::string& message)
    : std::runtime_error(message)
{
}

InterfaceError::InterfaceError(const InterfaceError& other) = default;
InterfaceError& InterfaceError::operator=(const InterfaceError& other) = default;
InterfaceError::~InterfaceError() = default;

NoShowData::NoShowData(const std::string& message)
    : InterfaceError(message)
{
}

NoShowData::~NoShowData() = default;

NoChangeLog::NoChangeLog(const std::string& message)
    : InterfaceError(message)
{
}

NoChangeLog::~NoChangeLog() = default;

namespace {

// Cuts through the first occurrence of the path with its colon and space: for path "a.showdata",
// the error "open: a.showdata: too short" becomes "too short". An error without that sequence
// comes back whole.
std::string WithoutPath(const std::string& error, const std::string& path)
{
    const std::string start = path + ": ";
    const std::size_t at = error.find(start);
    return at == std::string::npos ? error : error.substr(at + start.size());
}

// A reason that more text follows, without its closing full stop.
std::string Clause(const std::string& reason)
{
    // The test for empty has to come first, since back() on an empty string is undefined. One full
    // stop goes at most.
    return !reason.empty() && reason.back() == '.' ? reason.substr(0, reason.size() - 1) : reason;
}

std::string UnreadableMessage(const std::string& kind, const std::string& path, const std::string& error,
                              const std::string& more)
{
    const std::string reason = WithoutPath(error, path);
    // "Damaged." stays as it is when nothing follows, but loses its full stop before an addition
    // such as "; the newest version ...".
    return "Cannot read the " + kind + " " + path + ": " + (more.empty() ? reason : Clause(reason) + more);
}

} // namespace

// The base class is built first, while path still holds its value. After that path is moved from,
// so reason_ has to be derived from path_, which depends on path_ being declared before reason_.
UnreadableShowFile::UnreadableShowFile(const std::string& kind, std::string path, const std::string& error,
                                       const std::string& more)
    : InterfaceError(UnreadableMessage(kind, path, error, more))
    , path_(std::move(path))
    , reason_(WithoutPath(error, path_))
{
}

UnreadableShowFile::~UnreadableShowFile() = default;

UnreadableShowData::UnreadableShowData(std::string path, const std::string& error)
    : UnreadableShowFile("show data", std::move(path), error)
{
}

UnreadableShowData::~UnreadableShowData() = default;

namespace {

std::string InFolderOf(const std::string& path, const std::string& fileName)
{
    // Gives the sibling of path with another name. A path without a folder yields the file name
    // alone.
    return (std::filesystem::path(path).parent_path() / fileName).string();
}

// Each reason without its path.
std::vector<UnreadableChangeLog::UnreadableVersion>
WithoutPaths(const std::string& path, std::vector<UnreadableChangeLog::UnreadableVersion> versions)
{
    for (auto& [version, reason] : versions)
        reason = WithoutPath(reason, InFolderOf(path, version.fileName));
    return versions;
}

// The older versions that cannot be read, and the newest that can.
std::string OlderVersionsText(const std::string& path,
                              const std::vector<UnreadableChangeLog::UnreadableVersion>& olderUnreadable,
                              const std::optional<UnreadableChangeLog::Version>& newestReadable)
{
    // Each piece opens with "; " because it continues the sentence about the newest log. With no
    // older failures and no readable version the text stays empty, and the main reason keeps its
    // full stop.
    std::string text;
    for (const auto& [version, reason] : olderUnreadable)
        text += "; nor the change log " + InFolderOf(path, version.fileName) + ": " + Clause(reason);
    if (newestReadable)
        text += "; the newest version that can be read is " + newestReadable->number + " (" +
                newestReadable->fileName + ")";
    return text;
}

} // namespace

// The base initialiser runs before the members, so it must use copies of path and olderUnreadable:
// both are needed again for olderUnreadable_. Only the member initialisers may move from the
// parameters.
UnreadableChangeLog::UnreadableChangeLog(std::string path, const std::string& error,
                                         std::vector<UnreadableVersion> olderUnreadable,
                                         std::optional<Version> newestReadable)
    : UnreadableShowFile("change log", path, error,
                         OlderVersionsText(path, WithoutPaths(path, olderUnreadable), newestReadable))
    , olderUnreadable_(WithoutPaths(path, std::move(olderUnreadable)))
    , newestReadable_(std::move(newestReadable))
{
}

UnreadableChangeLog::~UnreadableChangeLog() = default;

NoBarStr::NoBarStr(const std::string& message)
    : InterfaceError(message)
{
}

NoBarStr::~NoBarStr() = default;

MethodNotImplemented::MethodNotImplemented(const std::string& message)
    : InterfaceError(message)
{
}

MethodNotImplemented::~MethodNotImplemented() = default;
