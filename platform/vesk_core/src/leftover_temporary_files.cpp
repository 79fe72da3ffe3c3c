#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_identity.h"
#include "vesk_core/temporary_file.h"

namespace vesk {

bool RemoveIfLeftoverTemporaryFile(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    struct stat named {};
    if (!IsTemporaryFileName(slash == std::string::npos ? path : path.substr(slash + 1)) ||
        ::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor == -1)
        return false;
    // A writer holds its lock until the file is renamed or removed; once the lock is ours, the name
    // must still be the locked file's, or it is no longer the file that was looked at.
    struct stat locked {};
    const bool removed = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &locked) == 0 &&
                         ::lstat(path.c_str(), &named) == 0 && IsSameFile(locked, named) &&
                         S_ISREG(locked.st_mode) && ::unlink(path.c_str()) == 0;
    ::close(descriptor);
    return removed;
}

std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (RemoveIfLeftoverTemporaryFile(entry->path().string()))
            removed.push_back(entry->path().filename().string());
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

} // namespace vesk
