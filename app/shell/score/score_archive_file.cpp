/*
 * Hands a file out in blocks of at most 64 KiB from one reused buffer, which the next call
 * overwrites. The descriptor is opened last in construction, after the buffer is allocated, and
 * closed on destruction. A failed read or a total beyond the limit throws.
 */
#include "score/score_archive_file.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "vesk_core/file_functions.h"

namespace vesk::qt {

namespace {

// Small enough that a stop between blocks is prompt, large enough that reading costs little.
constexpr std::size_t blockBytes = std::size_t{64} << 10;

} // namespace

ScoreArchiveFile::ScoreArchiveFile(const std::string& path, std::int64_t maxBytes)
    : path_(path)
    , maxBytes_(maxBytes)
    , block_(blockBytes)
    , descriptor_(OpenRegularFile(path, static_cast<std::uintmax_t>(maxBytes)))
{
}

ScoreArchiveFile::~ScoreArchiveFile()
{
    ::close(descriptor_);
}

std::string_view ScoreArchiveFile::NextBlock()
{
    ssize_t count = -1;
    do
        count = ::read(descriptor_, block_.data(), block_.size());
    while (count < 0 && errno == EINTR);
    if (count < 0)
        throw FileReadError(path_, std::generic_category().message(errno));
    // Added up over the calls, because the file may have grown since it was opened.
    bytesRead_ += count;
    if (bytesRead_ > maxBytes_)
        throw FileReadError(path_, TooLargeReason(static_cast<std::uintmax_t>(bytesRead_),
                                                  static_cast<std::uintmax_t>(maxBytes_)));
    return {block_.data(), static_cast<std::size_t>(count)};
}

} // namespace vesk::qt
