#pragma once

#include <optional>
#include <string>

namespace vesk::networking {

// The folder joined with a relative path that names a file inside it, or nothing when the path
// could leave the folder or names no file: absolute paths, ".." components and empty names.
std::optional<std::string> PathInsideFolder(const std::string& folder, const std::string& relativePath);

} // namespace vesk::networking
