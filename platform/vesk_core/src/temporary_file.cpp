#include "vesk_core/temporary_file.h"

#include <cerrno>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_identity.h"
#include "temporary_file_name.h"
#include "write_error.h"

namespace vesk {

namespace {

// Names tried before giving up; each is taken only by a clash or a clean-up's race.
constexpr int kAttempts = 100;

// Locks the new file and checks that its name still refers to it: a clean-up may have taken and
// removed it in the moment between its creation and the lock. A file system without flock leaves
// it unlocked, and then no clean-up can take it either.
bool LockUnderItsName(int descriptor, const std::string& path)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK;
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           IsSameFile(opened, named);
}

// The mode of the target when it is a regular file; a link is replaced, not followed.
std::optional<mode_t> ModeOfRegularFile(const std::string& target)
{
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    return std::nullopt;
}

// While it is written: the target's permissions and the owner's write permission, so that it can
// be written and opened again whatever the target's mode.
mode_t WritableModeOf(mode_t targetMode)
{
    return (targetMode & 0777) | S_IWUSR;
}

} // namespace

TemporaryFile::TemporaryFile(std::string target)
    : target_(std::move(target))
    , targetMode_(ModeOfRegularFile(target_))
{
    // Created no wider than the target, as the umask can only narrow the mode; the fchmod then
    // sets it exactly, since the umask has no say over the mode of a replaced file.
    const mode_t mode = targetMode_ ? WritableModeOf(*targetMode_) : 0666;
    const std::string prefix = temporary_name::PrefixFor(target_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string path = prefix + temporary_name::RandomPart();
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (descriptor == -1 && errno == EEXIST)
            continue;
        if (descriptor == -1)
            throw WriteError(errno, target_);
        if (LockUnderItsName(descriptor, path)) {
            if (targetMode_)
                ::fchmod(descriptor, mode);
            path_ = std::move(path);
            descriptor_ = descriptor;
            return;
        }
        ::close(descriptor);
    }
    throw WriteError(EEXIST, target_);
}

TemporaryFile::~TemporaryFile()
{
    if (descriptor_ == -1)
        return;
    // Still locked, so the name is still this file's.
    ::unlink(path_.c_str());
    ::close(descriptor_);
}

void TemporaryFile::Commit()
{
    // Before the rename, so the target never has any other mode. A file system without
    // permissions refuses it, and the file keeps the ones it has.
    if (targetMode_)
        ::fchmod(descriptor_, *targetMode_);
    if (::rename(path_.c_str(), target_.c_str()) != 0)
        throw WriteError(errno, target_);
    ::close(descriptor_);
    descriptor_ = -1;
}

} // namespace vesk
