/*
 * Takes bare names from directory_iterator, which skips "." and ".." but promises no order, hence
 * the sort.
 */
#include "kit/listdir.h"

#include <algorithm>
#include <filesystem>

namespace kit {

std::vector<std::string> listdir(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kit
