#include "newest_change_log.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "interface_errors.h"
#include "kit/path.h"

namespace {

using Versions = std::map<cmn::VESKVersion, std::string>;

struct OlderVersions {
    std::vector<UnreadableChangeLog::UnreadableVersion> unreadable; // newest first
    std::optional<UnreadableChangeLog::Version> newestReadable;
};

// The versions below the newest, read from the top down to the first that loads. A file that is not
// a regular file is refused before it is opened, so none of them waits.
OlderVersions ReadOlderVersions(const std::string& showFolder, const Versions& versions)
{
    OlderVersions older;
    for (auto version = std::next(versions.rbegin()); version != versions.rend(); ++version) {
        const UnreadableChangeLog::Version named{version->first.GetAsString(), version->second};
        try {
            CL::ChangeLog log(kit::path::Join(showFolder, version->second));
            older.newestReadable = named;
            break;
        } catch (const std::runtime_error& e) {
            older.unreadable.push_back({named, e.what()});
        }
    }
    return older;
}

} // namespace

std::unique_ptr<CL::ChangeLog> LoadNewestChangeLog(const std::string& showFolder, const Versions& versions)
{
    const std::string path = kit::path::Join(showFolder, versions.rbegin()->second);
    try {
        return std::make_unique<CL::ChangeLog>(path);
    } catch (const CL::ChangeLogVersionError&) {
        throw;
    } catch (const std::runtime_error& e) {
        OlderVersions older = ReadOlderVersions(showFolder, versions);
        throw UnreadableChangeLog(path, e.what(), std::move(older.unreadable),
                                  std::move(older.newestReadable));
    }
}
