#pragma once

// Where a score archive's bytes come from: read in order, a block at a time, so that the archive
// is never held whole and a stop asked for between blocks takes effect at once.

#include <string_view>

namespace vesk::qt {

class ScoreArchiveSource {
public:
    virtual ~ScoreArchiveSource() = default;

    // The next bytes of the archive, valid until the next call; empty at its end. Throws
    // std::exception, whose text says why, when they cannot be read.
    virtual std::string_view NextBlock() = 0;
};

} // namespace vesk::qt
