#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace vesk {

// A file written under a temporary name beside its target and renamed over the target once whole,
// so the target is never seen half-written. The name is the target's (shortened where the whole
// would pass the folder's name limit, never inside a UTF-8 character), ".vesk-tmp-" and twelve
// random letters or digits. The file is created exclusively and holds an exclusive flock for as
// long as it exists under that name, so a clean-up in any process tells it from a leftover of a
// process that ended before its rename. One thread uses an object.
class TemporaryFile {
public:
    // Creates the file, empty. When the target is a regular file, it gets the target's permissions
    // and the owner's write permission, so that its owner can write it and open it again whatever
    // the target's mode, and it is never readable by more users than the target, not even while it
    // is created; else it gets those a new file gets (a link at the target is replaced, not
    // followed). Throws std::system_error whose what() is "Unable to write file: <target>: <reason>".
    explicit TemporaryFile(std::string target);
    // Removes the file unless it was renamed over the target.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    // Open for writing; also the holder of the lock, so it is never closed by the caller.
    int Descriptor() const { return descriptor_; }

    // Gives the file exactly the mode the target had when this object was made (when it was a
    // regular file), then renames it over the target and lets go of it. Throws std::system_error as
    // the constructor does; the file then stays temporary.
    void Commit();

private:
    std::string target_;
    std::string path_;
    std::optional<mode_t> targetMode_;
    int descriptor_ = -1;
};

// True for a name of TemporaryFile's pattern.
bool IsTemporaryFileName(std::string_view name);

// Removes the path when it names a leftover: a regular file (not a link) whose name has
// TemporaryFile's pattern and whose lock no one holds. Never waits for a lock and never throws;
// true when the file was removed.
bool RemoveIfLeftoverTemporaryFile(const std::string& path);

// RemoveIfLeftoverTemporaryFile for each entry directly in the folder (not below it). Returns the
// names removed, sorted.
std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::string& folder);

} // namespace vesk
