#include "score/score_archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "vesk_core/file_functions.h"

namespace vesk::qt {

namespace {

// Small enough that a stop between blocks is prompt, large enough that reading costs little.
constexpr std::size_t blockBytes = std::size_t{64} << 10;

std::string ErrorText(int error)
{
    return std::generic_category().message(error);
}

std::string SizeRefusal(std::int64_t size, std::int64_t maxBytes)
{
    return "its " + std::to_string(size) + " bytes are more than the " + std::to_string(maxBytes) +
           " allowed";
}

// The descriptor of the regular file, opened so that it never waits; throws FileReadError.
int OpenRegularFile(const std::string& path, std::int64_t maxBytes)
{
    RequireRegularFile(path);
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor == -1)
        throw FileReadError(path, ErrorText(errno));
    // The path may have been replaced since it was looked at.
    struct stat status {};
    std::string refusal;
    if (::fstat(descriptor, &status) != 0)
        refusal = ErrorText(errno);
    else if (!S_ISREG(status.st_mode))
        refusal = "not a regular file";
    else if (status.st_size > maxBytes)
        refusal = SizeRefusal(status.st_size, maxBytes);
    if (refusal.empty())
        return descriptor;
    ::close(descriptor);
    throw FileReadError(path, refusal);
}

} // namespace

ScoreArchiveFile::ScoreArchiveFile(const std::string& path, std::int64_t maxBytes)
    : path_(path)
    , maxBytes_(maxBytes)
    , block_(blockBytes)
    , descriptor_(OpenRegularFile(path, maxBytes))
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
        throw FileReadError(path_, ErrorText(errno));
    bytesRead_ += count;
    if (bytesRead_ > maxBytes_)
        throw FileReadError(path_, SizeRefusal(bytesRead_, maxBytes_));
    return {block_.data(), static_cast<std::size_t>(count)};
}

} // namespace vesk::qt
