#pragma once

#include "networking_http/reply_records.h"

#include <cstdint>
#include <string>
#include <vector>

struct DownloadPlanEntry {
    std::string file_type;
    std::string path; // relative to the show folder
    std::string cloud_id;
    int64_t original_file_created = 0;
    int64_t size = 0;
    int32_t major_version = 0;
    int32_t minor_version = 0;
    std::string link;
};

struct DownloadPlan {
    std::vector<DownloadPlanEntry> entries;
};

// One entry per listed file, in list order.
DownloadPlan GetDownloadPlan(const vesk::networking::FileInfoList& list);

// The entries whose file in the show folder is missing, empty, of another size, or older than listed.
DownloadPlan ValidateDownloadPlan(const DownloadPlan& plan, std::string showFolder);

// The plan without the entries whose path names the same file as an earlier entry's ("." components
// and doubled separators do not make a path another file), in order.
DownloadPlan DistinctDestinations(const DownloadPlan& plan);
