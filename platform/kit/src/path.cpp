/*
 * Pure text operations on "/" paths that never touch the file system. The name functions build on
 * each other: split feeds basename, basename feeds extension, and splitext cuts off what extension
 * found.
 */
#include "kit/path.h"

namespace kit::path {

std::string Join(const std::string& a, const std::string& b)
{
    return Join(std::vector<std::string>{a, b});
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const auto& part : parts) {
        if (part.empty())
            continue;
        // Looks only at the end of the joined text, so a part's own leading slash stays: "a" and
        // "/b" give "a//b".
        if (!joined.empty() && joined.back() != '/')
            joined += '/';
        joined += part;
    }
    return joined;
}

std::pair<std::string, std::string> split(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    std::string folder = path.substr(0, slash);
    // Drops repeated separators, so "a//b" splits into "a" and "b"; the size check keeps a lone
    // "/" for the root.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() && slash == 0)
        folder = "/";
    return {folder, path.substr(slash + 1)};
}

std::string basename(const std::string& path)
{
    return split(path).second;
}

std::string extension(const std::string& path)
{
    const std::string name = basename(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return "";
    return name.substr(dot);
}

std::pair<std::string, std::string> splitext(const std::string& name)
{
    const std::string ext = extension(name);
    // Only the last component is searched for a dot, so "a.b/c" stays whole with an empty
    // extension.
    return {name.substr(0, name.size() - ext.size()), ext};
}

std::string basename_no_ext(const std::string& path)
{
    return splitext(basename(path)).first;
}

} // namespace kit::path
