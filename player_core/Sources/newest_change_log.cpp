#include "newest_change_log.h"

#include <optional>
#include <stdexcept>

#include "interface_errors.h"
#include "kit/path.h"

namespace {

using Versions = std::map<cmn::VESKVersion, std::string>;

// The newest version below the newest one whose change log loads. A file that is not a regular
// file is refused before it is opened, so none of them waits.
std::optional<UnreadableChangeLog::Version> NewestReadableOlder(const std::string& showFolder,
                                                                const Versions& versions)
{
    for (auto version = std::next(versions.rbegin()); version != versions.rend(); ++version) {
        try {
            CL::ChangeLog log(kit::path::Join(showFolder, version->second));
            return UnreadableChangeLog::Version{version->first.GetAsString(), version->second};
        } catch (const std::runtime_error&) {
            // an older version that cannot be read either
        }
    }
    return std::nullopt;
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
        throw UnreadableChangeLog(path, e.what(), NewestReadableOlder(showFolder, versions));
    }
}
