#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace vesk {
class PlayerFactory;
}

namespace vesk::qt {

// Where the error log goes and whom its header names.
struct ErrorLogFile {
    // The data folder; the current folder while empty.
    std::filesystem::path folder;
    std::string application;
    // The product's version, " - " and its build label.
    std::string version;

    // Sets the version, the data folder (made when missing) and the application name from the
    // product, in that order: a data folder that cannot be made leaves the version set.
    void SetFor(const PlayerFactory& factory);
    // Replaces the folder's error log with a report of the exception (echoed to the console).
    void Write(const std::exception& exception) const;
};

} // namespace vesk::qt
