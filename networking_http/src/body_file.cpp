/*
 * Writes a fetch's body straight through a file descriptor and keeps the system's text for a
 * failure, which then stops further appends.
 */
#include "body_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace vesk::networking {

BodyFile::BodyFile(const std::string& path)
    : descriptor_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666))
{
    if (descriptor_ == -1)
        Fail(errno);
}

BodyFile::~BodyFile()
{
    if (descriptor_ != -1)
        ::close(descriptor_);
}

bool BodyFile::Append(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (Good() && done < bytes.size()) {
        // A write may take only part of the bytes, so the next one starts at `done`. EINTR is
        // retried; a write of zero bytes becomes EIO, as the loop might otherwise never end.
        const ssize_t written = ::write(descriptor_, bytes.constData() + done, bytes.size() - done);
        if (written > 0)
            done += written;
        else if (written == 0)
            Fail(EIO);
        else if (errno != EINTR)
            Fail(errno);
    }
    return Good();
}

void BodyFile::Clear()
{
    if (descriptor_ != -1)
        (void)::ftruncate(descriptor_, 0);
}

void BodyFile::Fail(int error)
{
    reason_ = std::generic_category().message(error);
}

} // namespace vesk::networking
