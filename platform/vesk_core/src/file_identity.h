#pragma once

#include <sys/stat.h>

namespace vesk {

// Whether two stat records describe the same file.
inline bool IsSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace vesk
