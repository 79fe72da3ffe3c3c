/*
 * Creates a uniquely named folder under the system's temporary directory, joins names onto its
 * path, and deletes it with its contents on destruction.
 */
#include "platform_testing/temp_folder.h"

#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <system_error>

namespace vesk::fixtures {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the buffer must be writable and holds the
    // real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot create a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::operator/(const std::string& name) const
{
    return (std::filesystem::path(path_) / name).string();
}

} // namespace vesk::fixtures
