/*
 * Turns the service's file list into a plan of what to fetch and where, then narrows it.
 * GetDownloadPlan gives each listed file a path relative to the show folder. ValidateDownloadPlan
 * drops entries whose local copy is still current, and DistinctDestinations drops entries whose
 * path is already taken. Both filters return a new plan in the old order.
 */
#include "networking_http/download_plan.h"

#include "vesk_core/file_functions.h"

#include <filesystem>
#include <iostream>
#include <set>

namespace {

std::string planFolder(const vesk::networking::FileInfo& file)
{
    return file.file_type == "SONG" ? "data" : "";
}

std::string showFileName(const vesk::networking::FileInfoList& list, const std::string& extension)
{
    return vesk::ForceAllowed(list.customer_name) + "-" + vesk::ForceAllowed(list.show_name) + "-" +
           vesk::ForceAllowed(list.license_id) + extension;
}

std::string planFileName(const vesk::networking::FileInfoList& list, const vesk::networking::FileInfo& file)
{
    if (file.file_type == "SHOWDATA")
        return showFileName(list, ".showdata");
    if (file.file_type == "SCORE")
        return showFileName(list, ".score");
    if (file.file_type == "ARTWORK")
        return "AlbumArtwork.jpg";
    return file.recommended_filename;
}

// The existence test comes first because file_size throws for a missing file. An empty local file
// is fetched again even when the entry's size is 0 too. With equal sizes, a copy modified at 100
// is stale for an entry created at 101 and current for one created at 100.
bool needsFetching(const DownloadPlanEntry& entry, const std::filesystem::path& local)
{
    if (!std::filesystem::exists(local))
        return true;
    const auto size = std::filesystem::file_size(local);
    if (size == 0 || size != static_cast<uint64_t>(entry.size))
        return true;
    const uint64_t modified = vesk::GetFileLastModifiedTime(local.string());
    return modified < static_cast<uint64_t>(entry.original_file_created);
}

} // namespace

DownloadPlan GetDownloadPlan(const vesk::networking::FileInfoList& list)
{
    try {
        DownloadPlan plan;
        for (const auto& file : list.files) {
            const std::string folder = planFolder(file);
            const std::string name = planFileName(list, file);
            DownloadPlanEntry entry;
            entry.file_type = file.file_type;
            entry.path = folder.empty() ? name : (std::filesystem::path(folder) / name).string();
            entry.cloud_id = file.cloud_id;
            entry.original_file_created = file.original_file_created;
            entry.size = file.size;
            entry.major_version = file.major_version;
            entry.minor_version = file.minor_version;
            entry.link = file.link;
            plan.entries.push_back(std::move(entry));
        }
        return plan;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        throw;
    }
}

DownloadPlan ValidateDownloadPlan(const DownloadPlan& plan, std::string showFolder)
{
    DownloadPlan remaining;
    for (const auto& entry : plan.entries) {
        if (needsFetching(entry, std::filesystem::path(showFolder) / entry.path))
            remaining.entries.push_back(entry);
    }
    return remaining;
}

DownloadPlan DistinctDestinations(const DownloadPlan& plan)
{
    DownloadPlan distinct;
    std::set<std::filesystem::path> destinations;
    for (const auto& entry : plan.entries) {
        // The comparison is of text only, without a look at the disk: "data/./a.wav" and
        // "data/a.wav" count as one destination, while names that differ in case stay apart. The
        // first entry wins.
        if (destinations.insert(std::filesystem::path(entry.path).lexically_normal()).second)
            distinct.entries.push_back(entry);
    }
    return distinct;
}
