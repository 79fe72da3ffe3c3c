#pragma once

#include <string>
#include <system_error>

namespace vesk {

// "Unable to write file: <path>: <reason>".
inline std::system_error WriteError(int error, const std::string& path)
{
    return std::system_error(error, std::generic_category(), "Unable to write file: " + path);
}

} // namespace vesk
