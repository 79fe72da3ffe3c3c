#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::networking {

struct ShowInfo {
    std::string customer_name;
    std::string show_name;
    std::string license_id;
    std::string license_type;

    bool empty() const
    {
        return customer_name.empty() && show_name.empty() && license_id.empty() && license_type.empty();
    }
};

struct FileInfo {
    std::string cloud_id;
    std::string file_type;
    int64_t original_file_created = 0;
    int64_t file_uploaded = 0;
    int64_t size = 0;
    std::string checksum;
    std::string checksum_type;
    std::string link;
    std::string recommended_filename;
    std::string recommended_location;
    int32_t major_version = 0;
    int32_t minor_version = 0;
};

struct FileInfoList {
    std::vector<FileInfo> files;
    std::string customer_name;
    std::string show_name;
    std::string license_id;
};

struct ChangelogInfo {
    uint8_t major = 0;
    uint8_t minor = 0;
    int32_t update_time = 0;
};

using ChangelogInfoList = std::vector<ChangelogInfo>;

struct ChangelogFullInfo : ChangelogInfo {
    std::string download_link;
    std::string recommendedFilename;
};

using ChangelogFullInfoList = std::vector<ChangelogFullInfo>;

struct UploadResult {};

// Reply readers: fill a fresh record from a reply body; never throw. Missing or mistyped members
// read as empty or 0; numbers keep their low-order bits.
void ReadReply(const std::string& body, ShowInfo& record);
void ReadReply(const std::string& body, FileInfoList& record);
void ReadReply(const std::string& body, ChangelogInfo& record);
void ReadReply(const std::string& body, ChangelogInfoList& record);
void ReadReply(const std::string& body, ChangelogFullInfo& record);
void ReadReply(const std::string& body, UploadResult& record);

// True when a version reply's body is a JSON object whose "major" and "minor" are integers. The
// lenient reader reads any other body, an empty one included, as version 0.0.
bool IsReadableVersionReply(const std::string& body);
// True when a change-log list reply's body is a JSON object whose "result" is an object, and whose
// "available_logs", when there, is an array of such version objects. The lenient reader reads any
// other body as an empty list.
bool IsReadableLogListReply(const std::string& body);

} // namespace vesk::networking
