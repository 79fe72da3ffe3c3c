#include <algorithm>
#include <filesystem>
#include <system_error>

#include "temporary_file_name.h"
#include "vesk_core/file_functions.h"

namespace vesk {

namespace temporary_name {

namespace {

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsTemporaryFileName(std::string_view name)
{
    if (name.size() < kSuffixStart.size() + kRandomLength)
        return false;
    const std::string_view random = name.substr(name.size() - kRandomLength);
    const std::string_view start =
        name.substr(name.size() - kRandomLength - kSuffixStart.size(), kSuffixStart.size());
    return start == kSuffixStart && std::all_of(random.begin(), random.end(), IsAsciiLetterOrDigit);
}

} // namespace temporary_name

std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code typeError;
        if (!temporary_name::IsTemporaryFileName(name) ||
            entry->symlink_status(typeError).type() != fs::file_type::regular)
            continue;
        std::error_code removeError;
        if (fs::remove(entry->path(), removeError))
            removed.push_back(name);
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

} // namespace vesk
