#pragma once

#include <sys/resource.h>

namespace vesk::fixtures {

// While it lives, no file of the process grows beyond the given size: a longer write comes up
// short (SIGXFSZ is ignored meanwhile), as on a full disk, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace vesk::fixtures
