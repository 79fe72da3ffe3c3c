#pragma once

#include <string>

#include <sys/types.h>

namespace vesk::fixtures {

// A second process (tools/temporary_file_holder) holding one of the core library's temporary
// files beside `target`, locked as a save under way holds it, until Finish lets it rename the
// file over the target.
class HeldTemporaryFile {
public:
    // Starts the holder and waits until its file exists. Throws std::runtime_error.
    HeldTemporaryFile(const std::string& holderProgram, const std::string& target);
    // Finishes the holder unless that was done.
    ~HeldTemporaryFile();
    HeldTemporaryFile(const HeldTemporaryFile&) = delete;
    HeldTemporaryFile& operator=(const HeldTemporaryFile&) = delete;

    const std::string& Path() const { return path_; }

    // Lets the holder rename its file over the target and waits for it to end. Its exit status:
    // 0 when the rename succeeded, -1 when it did not end normally.
    int Finish();

private:
    pid_t process_ = -1;
    int input_ = -1;
    std::string path_;
};

} // namespace vesk::fixtures
