/*
 * Joins a relative path to a folder, or gives nullopt when the path is empty, rooted, holds a ".."
 * component anywhere or names no file, as "media/" and "media/." do.
 */
#include "networking_http/path_inside_folder.h"

#include <filesystem>

namespace vesk::networking {

std::optional<std::string> PathInsideFolder(const std::string& folder, const std::string& relativePath)
{
    const std::filesystem::path relative(relativePath);
    if (relativePath.empty() || relative.has_root_path() || relative.has_root_name())
        return std::nullopt;
    for (const auto& component : relative) {
        if (component == "..")
            return std::nullopt;
    }
    const auto fileName = relative.filename();
    if (fileName.empty() || fileName == ".")
        return std::nullopt;
    return (std::filesystem::path(folder) / relative).string();
}

} // namespace vesk::networking
