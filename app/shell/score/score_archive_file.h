#pragma once

// A score archive file as a source of blocks. Only a regular file within the size limit is opened
// (a pipe or device is never waited on), and no more than the limit is ever read from it, even
// from a file that grows meanwhile. One thread at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "score/score_archive_source.h"

namespace vesk::qt {

class ScoreArchiveFile : public ScoreArchiveSource {
public:
    // Throws FileReadError when the path is not a regular file of at most maxBytes.
    ScoreArchiveFile(const std::string& path, std::int64_t maxBytes);
    ~ScoreArchiveFile() override;
    ScoreArchiveFile(const ScoreArchiveFile&) = delete;
    ScoreArchiveFile& operator=(const ScoreArchiveFile&) = delete;

    // Throws FileReadError.
    std::string_view NextBlock() override;

private:
    std::string path_;
    std::int64_t maxBytes_;
    std::int64_t bytesRead_ = 0;
    std::vector<char> block_;
    int descriptor_ = -1;
};

} // namespace vesk::qt
